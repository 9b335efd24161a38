#!/usr/bin/env python3
"""`make bench`: hostdos measured side by side with its peers in the same run.

Every figure runs a few rounds of ours and of its peer (DOSBox, Info-ZIP zip and unzip, cp, mv, rm),
interleaved, and the table gives the minimum and the median of each and the ratio of the medians
(ours / peer; below 1 is better for us). Our archivers and COPY put what they wrote on the disk before
they end; their peers do not, so those figures have a second row, "peer commits too", with the peer
followed by the same commit (sync of the file or of its file system). The table goes to BUILD/bench/table.md and table.tsv. The
run fails only when a ratio is more than 10 % above the one in the kept table (tools/bench/table.tsv);
--keep puts this run's rows into the kept table and the kept table into the README.
"""

import argparse
import datetime
import os
import platform
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
KEPT = os.path.join(HERE, "table.tsv")
README = os.path.join(REPO, "README.md")
README_START = "<!-- bench table -->"
README_END = "<!-- end of bench table -->"
FRAME_MS = 1000.0 / 70.0
TOLERANCE = 1.10


class EndedEarly(RuntimeError):
    pass


class Bench:
    def __init__(self, build, rounds, work):
        self.build = os.path.abspath(build)
        self.hostdos = os.path.join(self.build, "bin", "hostdos")
        self.rounds = rounds
        self.work = work
        self.rows = []
        self.display = None

    # ---- helpers -------------------------------------------------------------------------------

    def session(self, drive, command, headless=True, extra=(), env=None):
        """The argument list of a session with C: on `drive`, current directory C:\\."""
        args = [self.hostdos, "run", "--mount", "C=" + drive, "--cd", "C:\\"]
        if headless:
            args.append("--headless")
        return args + list(extra) + ["--"] + command.split()

    def timed(self, args, cwd=None, env=None, ok=(0,)):
        start = time.perf_counter()
        done = subprocess.run(args, cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        elapsed = time.perf_counter() - start
        if done.returncode not in ok:
            raise RuntimeError("%s failed (%d): %s" % (" ".join(args), done.returncode, done.stderr.decode()[-400:]))
        return elapsed

    def sh(self, script, cwd):
        return self.timed(["sh", "-c", script], cwd=cwd)

    def folder(self, name):
        path = os.path.join(self.work, name)
        shutil.rmtree(path, ignore_errors=True)
        os.makedirs(path)
        return path

    def add(self, name, unit, ours, peer, peer_name, target=""):
        self.rows.append({"name": name, "unit": unit, "ours": ours, "peer": peer, "peer_name": peer_name,
                          "target": target})
        print("  %-40s %s" % (name, Format(self.rows[-1])), flush=True)

    def side_by_side(self, name, unit, prepare, ours, peer, peer_name, target="", scale=1.0, committing=None):
        """Runs prepare(), ours(), prepare(), peer() for every round; ours and peer return seconds.
        committing: (peer, name) of the same peer followed by a commit of what it wrote to the disk,
        as ours does before it ends; run in the same rounds and given a row of its own."""
        mine, theirs, durable = [], [], []
        for _ in range(self.rounds):
            prepare()
            mine.append(ours() * scale)
            prepare()
            theirs.append(peer() * scale)
            if committing:
                prepare()
                durable.append(committing[0]() * scale)
        self.add(name, unit, mine, theirs, peer_name, target)
        if committing:
            self.add(name + ", peer commits too", unit, mine, durable, committing[1], "")

    # ---- many small files ---------------------------------------------------------------------

    def small_files(self, folder, count, extension="DAT"):
        for i in range(count):
            with open(os.path.join(folder, "F%05d.%s" % (i, extension)), "wb") as f:
                f.write(b"small member %d\r\n" % i * 4)

    def unzip_many(self, count):
        source = self.folder("many-src")
        self.small_files(source, count)
        drive = self.folder("many")
        archive = os.path.join(drive, "MANY.ZIP")
        subprocess.run(["zip", "-q", "-j", archive] + sorted(os.listdir(source)), cwd=source, check=True)

        def prepare():
            for target in ("OUT", "out2"):
                shutil.rmtree(os.path.join(drive, target), ignore_errors=True)
            os.makedirs(os.path.join(drive, "OUT"))
            # The last round's removal goes to the disk first: PKUNZIP commits what it unpacked (a
            # syncfs) and would otherwise be charged with writing back what the bench itself did.
            os.sync()

        self.side_by_side("PKUNZIP, %d small members" % count, "s", prepare,
                          lambda: self.timed(self.session(drive, "pkunzip -o many.zip out\\")),
                          lambda: self.timed(["unzip", "-q", "-o", archive, "-d", os.path.join(drive, "out2")]),
                          "unzip", "<= 1.2", committing=(lambda: self.sh(
                              "unzip -q -o MANY.ZIP -d out2 && sync -f out2", drive), "unzip + syncfs"))

    def file_commands(self, count):
        drive = self.folder("files")
        src = os.path.join(drive, "SRC")
        dest = os.path.join(drive, "DEST")

        def fresh(with_dest):
            shutil.rmtree(src, ignore_errors=True)
            shutil.rmtree(dest, ignore_errors=True)
            os.makedirs(src)
            self.small_files(src, count)
            if with_dest:
                os.makedirs(dest)
            # The fresh sources go to the disk first: a copy that commits its files (a syncfs)
            # would otherwise be charged with writing back what the bench itself just made.
            os.sync()

        sh = lambda script: self.sh(script, src)
        rename = "perl -e 'for (glob \"*.DAT\") { (my $n = $_) =~ s/\\.DAT$/.BAK/; rename $_, $n or die }'"
        self.side_by_side("copy *.dat, %d files" % count, "s", lambda: fresh(True),
                          lambda: self.timed(self.session(drive, "copy src\\*.dat dest")),
                          lambda: sh("cp *.DAT ../DEST/"), "cp", "<= 2",
                          committing=(lambda: sh("cp *.DAT ../DEST/ && sync -f ../DEST"), "cp + syncfs"))
        self.side_by_side("move *.dat, %d files" % count, "s", lambda: fresh(True),
                          lambda: self.timed(self.session(drive, "move src\\*.dat dest")),
                          lambda: sh("mv *.DAT ../DEST/"), "mv", "linear")
        self.side_by_side("ren *.dat *.bak, %d files" % count, "s", lambda: fresh(False),
                          lambda: self.timed(self.session(drive, "ren src\\*.dat *.bak")),
                          lambda: sh(rename), "perl rename", "linear")
        self.side_by_side("del *.dat, %d files" % count, "s", lambda: fresh(False),
                          lambda: self.timed(self.session(drive, "del src\\*.dat")),
                          lambda: sh("rm -f *.DAT"), "rm", "linear")

    # ---- big files ----------------------------------------------------------------------------

    def big_file(self, path, megabytes):
        # Half text, half noise: something a deflater has to work at.
        block = (b"Harrow & Hold savegame line %08d\r\n" * 2048)[:65536]
        with open(path, "wb") as f:
            for i in range(megabytes * 16):
                f.write(block if i % 2 == 0 else os.urandom(65536))

    def big_files(self):
        drive = self.folder("big")
        self.big_file(os.path.join(drive, "BIG.DAT"), 50)
        archive = os.path.join(drive, "BIG.ZIP")
        peer_archive = os.path.join(drive, "peer.zip")

        def no_archives():
            for name in ("BIG.ZIP", "big.zip", "peer.zip"):
                if os.path.exists(os.path.join(drive, name)):
                    os.remove(os.path.join(drive, name))

        self.side_by_side("PKZIP, one 50 MB file", "s", no_archives,
                          lambda: self.timed(self.session(drive, "pkzip big.zip big.dat")),
                          lambda: self.timed(["zip", "-q", "-6", peer_archive, "BIG.DAT"], cwd=drive),
                          "zip -6", "<= 1",
                          committing=(lambda: self.sh("zip -q -6 peer.zip BIG.DAT && sync peer.zip", drive),
                                      "zip -6 + fsync"))
        no_archives()  # PKUNZIP's rows read one archive, made by zip
        subprocess.run(["zip", "-q", "-6", archive, "BIG.DAT"], cwd=drive, check=True)

        def clean_out():
            for target in ("OUT", "out2"):
                shutil.rmtree(os.path.join(drive, target), ignore_errors=True)
            os.makedirs(os.path.join(drive, "OUT"))
            os.sync()

        self.side_by_side("PKUNZIP, one 50 MB member", "s", clean_out,
                          lambda: self.timed(self.session(drive, "pkunzip -o big.zip out\\")),
                          lambda: self.timed(["unzip", "-q", "-o", archive, "-d", os.path.join(drive, "out2")]),
                          "unzip", "<= 1", committing=(lambda: self.sh(
                              "unzip -q -o BIG.ZIP -d out2 && sync -f out2", drive), "unzip + syncfs"))
        self.big_file(os.path.join(drive, "HUGE.DAT"), 100)

        def no_copies():
            for name in ("COPY.DAT", "peer.dat"):
                if os.path.exists(os.path.join(drive, name)):
                    os.remove(os.path.join(drive, name))
            os.sync()

        self.side_by_side("copy of one 100 MB file", "s", no_copies,
                          lambda: self.timed(self.session(drive, "copy huge.dat copy.dat")),
                          lambda: self.timed(["cp", "HUGE.DAT", "peer.dat"], cwd=drive), "cp", "<= 1.1",
                          committing=(lambda: self.sh("cp HUGE.DAT peer.dat && sync peer.dat", drive), "cp + fsync"))

    # ---- the window: idle cost, pacing, footprint ----------------------------------------------

    def start_display(self):
        if shutil.which("Xvfb") is None:
            return False
        for number in range(120, 160):
            if os.path.exists("/tmp/.X11-unix/X%d" % number) or os.path.exists("/tmp/.X%d-lock" % number):
                continue
            self.xvfb = subprocess.Popen(["Xvfb", ":%d" % number, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(50):
                if os.path.exists("/tmp/.X11-unix/X%d" % number):
                    self.display = ":%d" % number
                    return True
                time.sleep(0.1)
            self.xvfb.kill()
        return False

    def window_env(self):
        env = dict(os.environ, DISPLAY=self.display, SDL_AUDIODRIVER="dummy")
        env.pop("WAYLAND_DISPLAY", None)
        return env

    def probe_drive(self):
        drive = self.folder("probe")
        shutil.copy(os.path.join(self.build, "bin", "retrace_probe"), os.path.join(drive, "PROBE.EXE"))
        subprocess.run(["nasm", "-f", "bin", "-o", os.path.join(drive, "IDLE.COM"), os.path.join(HERE, "idle.asm")],
                       check=True)
        return drive

    def idle_run(self, args, env, seconds, cwd=None, attempts=3):
        """idle_once, again when the program ended before it was measured (DOSBox does, now and then)."""
        for attempt in range(attempts):
            try:
                return self.idle_once(args, env, seconds, cwd)
            except EndedEarly:
                if attempt + 1 == attempts:
                    raise

    def idle_once(self, args, env, seconds, cwd=None):
        """Starts args, lets it settle, measures the CPU of its whole process tree over `seconds`, its heap
        allocations (self.allocations, per second) and what each process holds; then stops it. Returns the percent of one core and (comm, rss kB,
        threads) of each process, the started one first."""
        heap = os.path.join(self.work, "heap")
        shutil.rmtree(heap, ignore_errors=True)
        os.makedirs(heap)
        counting = os.path.join(self.build, "bin", "libheap_count.so")
        if os.path.exists(counting):
            env = dict(env, LD_PRELOAD=counting, HOSTDOS_BENCH_HEAP_DIR=heap)
        process = subprocess.Popen(args, env=env, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   start_new_session=True)
        try:
            time.sleep(1.5)
            before = TreeCpu(process.pid)
            allocations = HeapCounts(heap)
            start = time.perf_counter()
            time.sleep(seconds)
            after = TreeCpu(process.pid)
            allocations = sum(HeapCounts(heap).values()) - sum(allocations.values())
            elapsed = time.perf_counter() - start
            used = sum(after[pid] - before.get(pid, 0) for pid in after)
            footprint = [Footprint(pid) for pid in Tree(process.pid)]
            if process.poll() is not None:
                raise EndedEarly("%s ended early" % " ".join(args))
            self.allocations = allocations / elapsed
            return 100.0 * used / elapsed, footprint
        finally:
            Stop(process)

    def window_figures(self, seconds):
        if not self.start_display():
            print("  (no Xvfb: the window's figures are left out)")
            return
        env = self.window_env()
        drive = self.probe_drive()
        dosbox = ["dosbox", "-c", "mount c " + drive, "-c", "c:", "-c", "IDLE.COM"]
        demo = os.path.join(self.work, "demo")
        shutil.rmtree(demo, ignore_errors=True)
        shutil.copytree(os.path.join(self.build, "demo"), demo, symlinks=True)
        menu = [self.hostdos, "run", "--config", os.path.join(demo, "hostdos.conf")]
        probe_cpu, menu_cpu, peer_cpu, menu_heap, peer_heap = [], [], [], [], []
        front_rss, front_threads, launcher_rss, peer_rss, peer_threads = [], [], [], [], []
        for _ in range(self.rounds):
            cpu, footprint = self.idle_run(self.session(drive, "probe idle", headless=False), env, seconds)
            probe_cpu.append(cpu)
            cpu, footprint = self.idle_run(menu, env, seconds)
            menu_cpu.append(cpu)
            menu_heap.append(self.allocations)
            front = footprint[0]
            front_rss.append(front[1] / 1024.0)
            front_threads.append(front[2])
            launcher = [f for f in footprint if f[0].upper().startswith("ZANTOLIX")]
            if launcher:
                launcher_rss.append(launcher[0][1] / 1024.0)
            cpu, footprint = self.idle_run(dosbox, env, seconds)
            peer_cpu.append(cpu)
            peer_heap.append(self.allocations)
            box = [f for f in footprint if f[0] == "dosbox"]
            peer_rss.append(box[0][1] / 1024.0)
            peer_threads.append(box[0][2])
        self.add("idle, retrace and keyboard loop, window", "% core", probe_cpu, peer_cpu, "DOSBox", "<= 0.05")
        self.add("idle, launcher menu, window", "% core", menu_cpu, peer_cpu, "DOSBox", "< 0.3 %")
        self.add("heap allocations, idle menu, window", "per s", menu_heap, peer_heap, "DOSBox", "0")
        self.add("window front end, resident", "MB", front_rss, peer_rss, "DOSBox", "< 30 MB")
        self.add("window front end, threads", "threads", front_threads, peer_threads, "DOSBox", "<= 3")
        if launcher_rss:
            self.add("launcher on its menu, resident", "MB", launcher_rss, None, "", "< 4 MB")
        self.pacing(drive, env)

    def pacing(self, drive, env):
        burners = [subprocess.Popen(["sh", "-c", "while :; do :; done"]) for _ in range(os.cpu_count() or 1)]
        medians, missed, late = [], [], []
        try:
            for _ in range(max(1, self.rounds // 2)):
                done = subprocess.run(self.session(drive, "probe pace 1400", headless=False), env=env,
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=True)
                words = done.stdout.decode().split()
                medians.append(float(words[words.index("median") + 1]))
                missed.append(float(words[words.index("missed") + 1]))
                late.append(float(words[words.index("late") + 1]))
        finally:
            for burner in burners:
                burner.kill()
                burner.wait()
        self.add("retrace interval, loaded machine", "ms", medians, None, "", "14.27 +- 0.1")
        self.add("retraces missed of 1,400, loaded", "count", missed, None, "", "0")
        self.add("intervals over 1.5 frames of 1,400, loaded", "count", late, None, "", "")

    # ---- start and the whole cycle ---------------------------------------------------------------

    def start_figures(self):
        demo = os.path.join(self.work, "demo-start")
        shots = self.folder("start-shots")
        script = os.path.join(self.work, "first-menu.txt")
        with open(script, "w") as f:
            # The first menu is drawn over the launcher's first few retraces (a headless retrace comes
            # as soon as it is waited for): the shot after 30 of them is the finished menu, as the
            # demo's script takes it, not the empty screen of the very first one.
            f.write("wait 30\nshot first\nkey Alt+X\n")
        drive = self.probe_drive()
        quit_com = os.path.join(drive, "QUIT.COM")
        with open(quit_com, "wb") as f:
            f.write(bytes([0xB8, 0x00, 0x4C, 0xCD, 0x21]))  # mov ax, 4C00h; int 21h
        conf = os.path.join(demo, "hostdos.conf")
        shutil.rmtree(demo, ignore_errors=True)
        shutil.copytree(os.path.join(self.build, "demo"), demo, symlinks=True)
        first = [self.hostdos, "run", "--config", conf, "--headless", "--input", script, "--screenshots", shots, "--",
                 "zantolix.exe"]
        # The first start after the copy settles the installation; the rounds measure the starts after it.
        self.timed(first, ok=(0, 100))

        def to_first_menu():
            shot = os.path.join(shots, "first.png")
            if os.path.exists(shot):
                os.remove(shot)
            start = time.time()
            self.timed(first, ok=(0, 100))
            return os.stat(shot).st_mtime - start

        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        self.side_by_side("start to the first menu (headless)", "ms", lambda: None, to_first_menu,
                          lambda: self.timed(["dosbox", quit_com, "-exit"], env=env), "DOSBox start and exit",
                          "< 30 ms", scale=1000.0)
        self.side_by_side("start, first menu, exit (headless)", "ms", lambda: None,
                          lambda: self.timed(first, ok=(0, 100)),
                          lambda: self.timed(["dosbox", quit_com, "-exit"], env=env), "DOSBox start and exit", "",
                          scale=1000.0)
        def prepare():
            shutil.rmtree(demo, ignore_errors=True)
            shutil.copytree(os.path.join(self.build, "demo"), demo, symlinks=True)

        if shutil.which("strace"):
            prepare()
            trace = os.path.join(self.work, "cycle.trace")
            demo_script = os.path.join(REPO, "demo", "demo-input.txt")
            subprocess.run(["strace", "-f", "-qq", "-e", "trace=execve,execveat,exit_group", "-o", trace, self.hostdos,
                            "run", "--config",
                            conf, "--headless", "--input", demo_script, "--screenshots", self.work],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            with open(trace) as f:
                lines = [line for line in f if "execve" in line and line.rstrip().endswith("= 0")]
            pids = {line.split()[0] for line in open(trace)}
            programs = [line.split('["', 1)[1].split('"', 1)[0] for line in lines if '["' in line]
            print("  programs of the cycle: " + ", ".join(programs))
            self.add("processes in a whole demo cycle", "count", [len(pids)], None, "",
                     "%d programs run" % len(lines))

    def run(self, only):
        sections = [("many", lambda: (self.unzip_many(2000), self.unzip_many(8000), self.file_commands(4000))),
                    ("big", self.big_files),
                    ("window", lambda: self.window_figures(5.0)),
                    ("start", self.start_figures)]
        for name, section in sections:
            if only and name not in only:
                continue
            print("%s:" % name, flush=True)
            section()


# ---- processes ---------------------------------------------------------------------------------

def Children(pid):
    try:
        with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
            return [int(p) for p in f.read().split()]
    except OSError:
        return []


def Tree(pid):
    pids, todo = [], [pid]
    while todo:
        current = todo.pop()
        pids.append(current)
        todo.extend(Children(current))
    return pids


def TreeCpu(pid):
    """The processor time of every process of the tree, in seconds, from the scheduler's own count
    (nanoseconds, where the clock ticks of /proc/PID/stat would round to a hundredth)."""
    used = {}
    for current in Tree(pid):
        total = 0
        try:
            for task in os.listdir("/proc/%d/task" % current):
                with open("/proc/%d/task/%s/schedstat" % (current, task)) as f:
                    total += int(f.read().split()[0])
        except (OSError, IndexError, ValueError):
            continue
        used[current] = total / 1e9
    return used


def HeapCounts(folder):
    counts = {}
    for name in os.listdir(folder):
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read(8)
        if len(data) == 8:
            counts[name] = int.from_bytes(data, "little")
    return counts


def Footprint(pid):
    comm, rss, threads = "", 0, 0
    try:
        with open("/proc/%d/comm" % pid) as f:
            comm = f.read().strip()
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    rss = int(line.split()[1])
                elif line.startswith("Threads:"):
                    threads = int(line.split()[1])
    except OSError:
        pass
    return comm, rss, threads


def Stop(process):
    if process.poll() is None:
        try:
            os.killpg(process.pid, signal.SIGTERM)
            process.wait(timeout=5)
        except (subprocess.TimeoutExpired, ProcessLookupError):
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            process.wait()


# ---- the table ---------------------------------------------------------------------------------

def Ratio(row):
    if not row["peer"]:
        return None
    peer = statistics.median(row["peer"])
    return statistics.median(row["ours"]) / peer if peer else None


def Number(value):
    if value is None:
        return "-"
    if value == int(value) and abs(value) >= 1:
        return "%d" % value
    return "%.4g" % value if abs(value) < 100 else "%.0f" % value


def Format(row):
    ratio = Ratio(row)
    peer = row["peer"]
    return "ours %s (min %s), %s %s (min %s), ratio %s" % (
        Number(statistics.median(row["ours"])), Number(min(row["ours"])), row["peer_name"] or "no peer",
        Number(statistics.median(peer)) if peer else "-", Number(min(peer)) if peer else "-",
        "%.2f" % ratio if ratio is not None else "-")


COLUMNS = ["figure", "unit", "ours_median", "ours_min", "peer", "peer_median", "peer_min", "ratio", "target"]


def Cells(row):
    """A row of this run as the table's text cells."""
    ratio = Ratio(row)
    peer = row["peer"]
    return {"figure": row["name"], "unit": row["unit"], "ours_median": Number(statistics.median(row["ours"])),
            "ours_min": Number(min(row["ours"])), "peer": row["peer_name"] or "-",
            "peer_median": Number(statistics.median(peer)) if peer else "-",
            "peer_min": Number(min(peer)) if peer else "-", "ratio": "%.2f" % ratio if ratio is not None else "-",
            "target": row["target"]}


def Markdown(cells, heading):
    lines = [heading, "",
             "| figure | unit | ours median | ours min | peer | peer median | peer min | ratio | target |",
             "|---|---|---:|---:|---|---:|---:|---:|---|"]
    for row in cells:
        lines.append("| " + " | ".join(row[column] for column in COLUMNS) + " |")
    return "\n".join(lines) + "\n"


def Tsv(cells):
    return "\n".join(["\t".join(COLUMNS)] + ["\t".join(row[column] for column in COLUMNS) for row in cells]) + "\n"


def ReadTsv(path):
    cells = []
    if os.path.exists(path):
        with open(path) as f:
            lines = f.read().splitlines()
        for line in lines[1:]:
            fields = line.split("\t")
            if len(fields) == len(COLUMNS):
                cells.append(dict(zip(COLUMNS, fields)))
    return cells


def Merged(kept, fresh):
    """The kept rows with this run's rows in their place; rows new to the table go last."""
    by_name = {row["figure"]: row for row in fresh}
    merged = [by_name.pop(row["figure"], row) for row in kept]
    return merged + [row for row in fresh if row["figure"] in by_name]


def Machine():
    model = platform.processor() or platform.machine()
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return "%s, %d cores, Linux %s" % (model, os.cpu_count() or 0, platform.release())


def PutInReadme(markdown):
    with open(README) as f:
        text = f.read()
    block = README_START + "\n" + markdown + README_END
    if README_START in text and README_END in text:
        head = text.split(README_START)[0]
        tail = text.split(README_END, 1)[1]
        text = head + block + tail
    else:
        text = text.rstrip("\n") + "\n\n## Speed (`make bench`)\n\n" + block + "\n"
    with open(README, "w") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(REPO, "build"))
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--only", action="append", choices=["many", "big", "window", "start"])
    parser.add_argument("--keep", action="store_true", help="put this run's rows into the kept table and show it in the README")
    options = parser.parse_args()
    work = tempfile.mkdtemp(prefix="hostdos-bench-")
    bench = Bench(options.build, options.rounds, work)
    try:
        bench.run(options.only)
    finally:
        if getattr(bench, "xvfb", None):
            bench.xvfb.kill()
            bench.xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)
    stamp = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    heading = "Measured %s on %s, %d rounds (the ratio is ours / peer of the medians)." % (
        stamp, Machine(), options.rounds)
    fresh = [Cells(row) for row in bench.rows]
    markdown = Markdown(fresh, heading)
    out = os.path.join(options.build, "bench")
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "table.md"), "w") as f:
        f.write(markdown)
    with open(os.path.join(out, "table.tsv"), "w") as f:
        f.write(Tsv(fresh))
    print()
    print(markdown)
    print("written to %s/table.md and table.tsv" % out)
    kept = ReadTsv(KEPT)
    if options.keep:
        merged = Merged(kept, fresh)
        with open(KEPT, "w") as f:
            f.write(Tsv(merged))
        if len(merged) > len(fresh):
            heading += " Rows of sections not run this time are from an earlier run."
        PutInReadme(Markdown(merged, heading))
        print("kept in %s; the README shows it" % KEPT)
        return 0
    worse = []
    kept_ratios = {row["figure"]: float(row["ratio"]) for row in kept if row["ratio"] != "-"}
    for row in bench.rows:
        ratio = Ratio(row)
        was = kept_ratios.get(row["name"])
        if ratio is not None and was is not None and ratio > was * TOLERANCE:
            worse.append("%s: ratio %.2f, kept %.2f" % (row["name"], ratio, was))
    if worse:
        print("slower than the kept table by more than 10 %:\n  " + "\n  ".join(worse))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
