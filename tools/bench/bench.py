#!/usr/bin/env python3
"""`make bench`: hostdos measured side by side with its peers in the same run.

Fair by construction: every figure runs at least seven rounds; in each round ours and its peers
(DOSBox, Info-ZIP zip and unzip, cp -p, mv, rm, a rename loop) run once each, in a new random order,
each after a sync and started directly (no shell between), and each run's wall time and processor
time (its whole process tree, from wait4) are kept. Many-file figures run twice more, ours and the
peers pinned to the same single core, as rows of their own: a lead that comes from spare cores shows.
Our archivers and COPY put what they wrote on the disk before they end; their peers do not, so those
figures have a second row, "peer commits too", with the peer followed by the same commit (sync of the
file or of its file system).

The table gives, for ours and the peer, the median, the minimum, the spread (a robust standard
deviation: 1.4826 times the median absolute deviation) and the median processor time, and the ratio
of the medians (ours / peer; below 1 is better for us) with the spread of the rounds' own ratios. It
goes to BUILD/bench/table.md and table.tsv. The run fails only when a ratio is worse than the kept
one (tools/bench/table.tsv) by more than twice the two runs' spreads together: noise does not fail it.
--keep puts this run's rows into the kept table and the kept table into the README.
"""

import argparse
import datetime
import os
import platform
import random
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
# A kept table without spreads (an older one) is compared with a fixed margin.
TOLERANCE = 1.10


class EndedEarly(RuntimeError):
    pass


class Sample:
    """One run: its wall time and the processor time of its whole process tree, in seconds."""

    def __init__(self, wall, cpu):
        self.wall = wall
        self.cpu = cpu

    def scaled(self, factor):
        return Sample(self.wall * factor, self.cpu * factor if self.cpu is not None else None)

    def __add__(self, other):
        return Sample(self.wall + other.wall, self.cpu + other.cpu)


class Bench:
    def __init__(self, build, rounds, work, idle_seconds):
        self.build = os.path.abspath(build)
        self.hostdos = os.path.join(self.build, "bin", "hostdos")
        self.rounds = rounds
        self.work = work
        self.idle_seconds = idle_seconds
        self.rows = []
        self.display = None
        # The single core of the one-core rows: the last one this process may use.
        self.one_core = sorted(os.sched_getaffinity(0))[-1]

    # ---- helpers -------------------------------------------------------------------------------

    def session(self, drive, command, headless=True, extra=(), env=None):
        """The argument list of a session with C: on `drive`, current directory C:\\."""
        args = [self.hostdos, "run", "--mount", "C=" + drive, "--cd", "C:\\"]
        if headless:
            args.append("--headless")
        return args + list(extra) + ["--"] + command.split()

    def timed(self, args, cwd=None, env=None, ok=(0,), core=None, failure_text=None, attempts=5):
        """Runs args directly (no shell) and returns its Sample; core: the one core it may use.
        failure_text: what the program prints on either output when it failed although its status
        says it did not (DOSBox, when the display turns its connection down now and then): such a run
        is not counted and is run again."""
        pin = (lambda: os.sched_setaffinity(0, {core})) if core is not None else None
        for _ in range(attempts):
            start = time.perf_counter()
            # What is read: both outputs when failure_text is looked for, else the errors alone.
            if failure_text:
                process = subprocess.Popen(args, cwd=cwd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                           preexec_fn=pin)
                output = process.stdout
            else:
                process = subprocess.Popen(args, cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                           preexec_fn=pin)
                output = process.stderr
            said = output.read()
            output.close()
            # wait4's usage counts the program and every descendant it waited for.
            _, status, usage = os.wait4(process.pid, 0)
            elapsed = time.perf_counter() - start
            process.returncode = os.waitstatus_to_exitcode(status)
            if process.returncode not in ok:
                raise RuntimeError("%s failed (%d): %s" % (" ".join(args), process.returncode, said.decode()[-400:]))
            if not failure_text or failure_text.encode() not in said:
                return Sample(elapsed, usage.ru_utime + usage.ru_stime)
        raise RuntimeError("%s failed %d times: %s" % (" ".join(args), attempts, said.decode()[-400:]))

    def chain(self, *commands, cwd=None):
        """A function of the core that runs the commands one after the other, each directly: a peer
        followed by its commit, say."""
        def run(core=None):
            total = Sample(0.0, 0.0)
            for args in commands:
                total = total + self.timed(args, cwd=cwd, core=core)
            return total
        return run

    def folder(self, name):
        path = os.path.join(self.work, name)
        shutil.rmtree(path, ignore_errors=True)
        os.makedirs(path)
        return path

    def add(self, name, unit, ours, peer, peer_name, target="", cpu=True):
        """ours, peer: the rounds' Samples (or plain numbers for figures that are not runs), peer
        paired with ours round by round, or None."""
        row = {"name": name, "unit": unit, "peer_name": peer_name, "target": target}
        row["ours"] = [Wall(x) for x in ours]
        row["peer"] = [Wall(x) for x in peer] if peer else None
        row["ours_cpu"] = Cpu(ours) if cpu else None
        row["peer_cpu"] = Cpu(peer) if cpu else None
        self.rows.append(row)
        print("  %-52s %s" % (name, Format(row)), flush=True)

    def side_by_side(self, name, unit, prepare, ours, peer, peer_name, target="", scale=1.0, committing=None,
                     one_core=False):
        """Runs ours and the peers once each in every round, in a random order, each after prepare()
        and a sync; ours(core) and the peers return Samples. committing: (peer, name) of the same
        peer followed by a commit of what it wrote to the disk, as ours does before it ends; it gets a
        row of its own. one_core: every one of them runs again pinned to one core, in the same
        rounds, for rows of their own."""
        variants = [("ours", ours), ("peer", peer)] + ([("durable", committing[0])] if committing else [])
        cores = [None] + ([self.one_core] if one_core else [])
        samples = {(label, core): [] for label, _ in variants for core in cores}
        for _ in range(self.rounds):
            order = [(label, run, core) for label, run in variants for core in cores]
            random.shuffle(order)
            for label, run, core in order:
                prepare()
                os.sync()
                samples[(label, core)].append(run(core).scaled(scale))
        for core in cores:
            one = core is not None
            suffix = ", one core" if one else ""
            # With one-core rows the targets are those of the many-file commands: on one core at most
            # 1.1 times the plain peer (wall and processor time), on all cores no slower than the
            # durable peer.
            self.add(name + suffix, unit, samples[("ours", core)], samples[("peer", core)], peer_name,
                     "<= 1.1, CPU too" if one else target)
            if committing:
                self.add(name + suffix + ", peer commits too", unit, samples[("ours", core)],
                         samples[("durable", core)], committing[1], "" if one or not one_core else "<= 1")

    # ---- many small files ---------------------------------------------------------------------

    def small_files(self, folder, count, extension="DAT"):
        for i in range(count):
            with open(os.path.join(folder, "F%05d.%s" % (i, extension)), "wb") as f:
                f.write(b"small member %d\r\n" % i * 4)

    def per_file(self, count):
        """How a many-file figure is shown in the section that sets sizes side by side: per file."""
        return dict(unit="us per file", scale=1e6 / count, target="linear")

    def unzip_many(self, count, per_file=False):
        source = self.folder("many-src")
        self.small_files(source, count)
        drive = self.folder("many")
        archive = os.path.join(drive, "MANY.ZIP")
        subprocess.run(["zip", "-q", "-j", archive] + sorted(os.listdir(source)), cwd=source, check=True)
        out2 = os.path.join(drive, "out2")

        def prepare():
            for target in ("OUT", "out2"):
                shutil.rmtree(os.path.join(drive, target), ignore_errors=True)
            os.makedirs(os.path.join(drive, "OUT"))

        unzip = ["unzip", "-q", "-o", archive, "-d", out2]
        ours = lambda core: self.timed(self.session(drive, "pkunzip -o many.zip out\\"), core=core)
        peer = lambda core: self.timed(unzip, core=core)
        if per_file:
            self.side_by_side("PKUNZIP, %d small members, per member" % count, prepare=prepare, ours=ours, peer=peer,
                              peer_name="unzip", **self.per_file(count))
            return
        self.side_by_side("PKUNZIP, %d small members" % count, "s", prepare, ours, peer, "unzip", "<= 1.2",
                          committing=(self.chain(unzip, ["sync", "-f", out2]), "unzip + syncfs"), one_core=True)

    def file_commands(self, count, per_file=False):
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

        def sources():
            return sorted(name for name in os.listdir(src) if name.endswith(".DAT"))

        def peer(words, tail=(), commit=None):
            """A peer of ours over the .DAT files of SRC, started directly with the names it is given
            (as a shell's glob would give them), optionally followed by a commit."""
            def run(core=None):
                sample = self.timed(words + sources() + list(tail), cwd=src, core=core)
                if commit:
                    sample = sample + self.timed(commit, cwd=src, core=core)
                return sample
            return run

        def ours(command):
            return lambda core: self.timed(self.session(drive, command), core=core)

        rename = "for (glob \"*.DAT\") { (my $n = $_) =~ s/\\.DAT$/.BAK/; rename $_, $n or die }"
        if per_file:
            figures = [("copy *.dat", lambda: fresh(True), "copy /y src\\*.dat dest", peer(["cp", "-p"], [dest]), "cp -p"),
                       ("move *.dat", lambda: fresh(True), "move src\\*.dat dest", peer(["mv"], [dest]), "mv"),
                       ("ren *.dat *.bak", lambda: fresh(False), "ren src\\*.dat *.bak",
                        lambda core: self.timed(["perl", "-e", rename], cwd=src, core=core), "perl rename"),
                       ("del *.dat", lambda: fresh(False), "del src\\*.dat", peer(["rm", "-f"]), "rm")]
            for name, prepare, command, run_peer, peer_name in figures:
                self.side_by_side("%s, %d files, per file" % (name, count), prepare=prepare, ours=ours(command),
                                  peer=run_peer, peer_name=peer_name, **self.per_file(count))
            return
        # COPY keeps each file's time, as cp -p does.
        self.side_by_side("copy *.dat, %d files" % count, "s", lambda: fresh(True), ours("copy /y src\\*.dat dest"),
                          peer(["cp", "-p"], [dest]), "cp -p", "<= 2",
                          committing=(peer(["cp", "-p"], [dest], ["sync", "-f", dest]), "cp -p + syncfs"),
                          one_core=True)
        self.side_by_side("move *.dat, %d files" % count, "s", lambda: fresh(True), ours("move src\\*.dat dest"),
                          peer(["mv"], [dest]), "mv", "linear", one_core=True)
        self.side_by_side("ren *.dat *.bak, %d files" % count, "s", lambda: fresh(False),
                          ours("ren src\\*.dat *.bak"),
                          lambda core: self.timed(["perl", "-e", rename], cwd=src, core=core), "perl rename",
                          "linear", one_core=True)
        self.side_by_side("del *.dat, %d files" % count, "s", lambda: fresh(False), ours("del src\\*.dat"),
                          peer(["rm", "-f"]), "rm", "linear", one_core=True)

    def scale_figures(self):
        """The many-file commands at 500, 4,000 and 32,000 files, per file: linear when the cost of a
        file stays the same."""
        for count in (500, 4000, 32000):
            self.unzip_many(count, per_file=True)
            self.file_commands(count, per_file=True)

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

        zip6 = ["zip", "-q", "-6", peer_archive, "BIG.DAT"]
        self.side_by_side("PKZIP, one 50 MB file", "s", no_archives,
                          lambda core: self.timed(self.session(drive, "pkzip big.zip big.dat"), core=core),
                          lambda core: self.timed(zip6, cwd=drive, core=core), "zip -6", "<= 1",
                          committing=(self.chain(zip6, ["sync", peer_archive], cwd=drive), "zip -6 + fsync"))
        no_archives()  # PKUNZIP's rows read one archive, made by zip
        subprocess.run(["zip", "-q", "-6", archive, "BIG.DAT"], cwd=drive, check=True)
        out2 = os.path.join(drive, "out2")

        def clean_out():
            for target in ("OUT", "out2"):
                shutil.rmtree(os.path.join(drive, target), ignore_errors=True)
            os.makedirs(os.path.join(drive, "OUT"))

        unzip = ["unzip", "-q", "-o", archive, "-d", out2]
        self.side_by_side("PKUNZIP, one 50 MB member", "s", clean_out,
                          lambda core: self.timed(self.session(drive, "pkunzip -o big.zip out\\"), core=core),
                          lambda core: self.timed(unzip, core=core), "unzip", "<= 1",
                          committing=(self.chain(unzip, ["sync", "-f", out2]), "unzip + syncfs"))
        self.big_file(os.path.join(drive, "HUGE.DAT"), 100)

        def no_copies():
            for name in ("COPY.DAT", "peer.dat"):
                if os.path.exists(os.path.join(drive, name)):
                    os.remove(os.path.join(drive, name))

        cp = ["cp", "-p", "HUGE.DAT", "peer.dat"]
        self.side_by_side("copy of one 100 MB file", "s", no_copies,
                          lambda core: self.timed(self.session(drive, "copy /y huge.dat copy.dat"), core=core),
                          lambda core: self.timed(cp, cwd=drive, core=core), "cp -p", "<= 1.1",
                          committing=(self.chain(cp, ["sync", "peer.dat"], cwd=drive), "cp -p + fsync"))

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
                if XServerAnswers("/tmp/.X11-unix/X%d" % number):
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

    def idle_round(self, runs, seconds, attempts=3):
        """idle_together, again when a program ended before it was measured (DOSBox does, now and then)."""
        for attempt in range(attempts):
            try:
                return self.idle_together(runs, seconds)
            except EndedEarly:
                if attempt + 1 == attempts:
                    raise

    def idle_together(self, runs, seconds):
        """Starts every run of `runs` (name: (args, env)) at once, in a random order, lets them settle,
        measures the processor time of each one's whole process tree over the same `seconds`, its heap
        allocations per second and what each of its processes holds; then stops them. Returns, by
        name, the percent of one core, the allocations per second and the Footprint of each process
        (the started one first)."""
        started = {}
        names = list(runs)
        random.shuffle(names)
        try:
            for name in names:
                args, env = runs[name]
                heap = self.folder("heap-" + name)
                counting = os.path.join(self.build, "bin", "libheap_count.so")
                if os.path.exists(counting):
                    env = dict(env, LD_PRELOAD=counting, HOSTDOS_BENCH_HEAP_DIR=heap)
                started[name] = (subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                                  start_new_session=True), heap)
            time.sleep(1.5)
            before = {name: (TreeCpu(p.pid), HeapCounts(heap)) for name, (p, heap) in started.items()}
            start = time.perf_counter()
            time.sleep(seconds)
            results = {}
            for name, (process, heap) in started.items():
                after = TreeCpu(process.pid)
                cpu_before, heap_before = before[name]
                elapsed = time.perf_counter() - start
                used = sum(after[pid] - cpu_before.get(pid, 0) for pid in after)
                allocations = sum(HeapCounts(heap).values()) - sum(heap_before.values())
                footprint = [Footprint(pid) for pid in Tree(process.pid)]
                if process.poll() is not None:
                    raise EndedEarly("%s ended early" % " ".join(runs[name][0]))
                results[name] = (100.0 * used / elapsed, allocations / elapsed, footprint)
            return results
        finally:
            for process, _ in started.values():
                Stop(process)

    def window_figures(self):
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
        # The probe is a host program on a drive: the session runs it only when named as trusted (else
        # COMMAND.COM refuses it and the window keeps the message until a key).
        probe_env = dict(env, HOSTDOS_TRUSTED="C:\\PROBE.EXE")
        runs = {"probe": (self.session(drive, "probe idle", headless=False), probe_env), "menu": (menu, env),
                "dosbox": (dosbox, env)}
        figures = {key: [] for key in ("probe_cpu", "menu_cpu", "peer_cpu", "menu_heap", "peer_heap", "front_rss",
                                       "front_threads", "launcher_rss", "session_rss", "session_pss", "peer_rss",
                                       "peer_pss", "peer_threads")}
        for _ in range(self.rounds):
            results = self.idle_round(runs, self.idle_seconds)
            figures["probe_cpu"].append(results["probe"][0])
            cpu, heap, footprint = results["menu"]
            figures["menu_cpu"].append(cpu)
            figures["menu_heap"].append(heap)
            figures["front_rss"].append(footprint[0].rss / 1024.0)
            figures["front_threads"].append(footprint[0].threads)
            figures["session_rss"].append(sum(f.rss for f in footprint) / 1024.0)
            figures["session_pss"].append(sum(f.pss for f in footprint) / 1024.0)
            launcher = [f for f in footprint if f.comm.upper().startswith("ZANTOLIX")]
            if launcher:
                figures["launcher_rss"].append(launcher[0].rss / 1024.0)
            cpu, heap, footprint = results["dosbox"]
            figures["peer_cpu"].append(cpu)
            figures["peer_heap"].append(heap)
            box = [f for f in footprint if f.comm == "dosbox"]
            figures["peer_rss"].append(sum(f.rss for f in footprint) / 1024.0)
            figures["peer_pss"].append(sum(f.pss for f in footprint) / 1024.0)
            figures["peer_threads"].append(box[0].threads)
        idle = "idle over %g s" % self.idle_seconds
        self.add("idle, retrace and keyboard loop, window", "% core", figures["probe_cpu"], figures["peer_cpu"],
                 "DOSBox", "<= 0.05")
        self.add("idle, launcher menu, window", "% core", figures["menu_cpu"], figures["peer_cpu"], "DOSBox",
                 "< 0.3 %")
        print("  (%s, the three sessions side by side in each round)" % idle)
        self.add("heap allocations, idle menu, window", "per s", figures["menu_heap"], figures["peer_heap"], "DOSBox",
                 "0")
        self.add("whole session on its menu, resident (RSS)", "MB", figures["session_rss"], figures["peer_rss"],
                 "DOSBox", "< 30 MB")
        self.add("whole session on its menu, proportional (PSS)", "MB", figures["session_pss"], figures["peer_pss"],
                 "DOSBox", "")
        self.add("window front end, resident", "MB", figures["front_rss"], figures["peer_rss"], "DOSBox", "")
        self.add("window front end, threads", "threads", figures["front_threads"], figures["peer_threads"], "DOSBox",
                 "<= 3")
        if figures["launcher_rss"]:
            self.add("launcher on its menu, resident", "MB", figures["launcher_rss"], None, "", "< 4 MB")
        self.pacing(drive, probe_env)

    def pacing(self, drive, env):
        burners = [subprocess.Popen(["sh", "-c", "while :; do :; done"]) for _ in range(os.cpu_count() or 1)]
        medians, missed, late = [], [], []
        try:
            for _ in range(max(1, self.rounds // 2)):
                done = subprocess.run(self.session(drive, "probe pace 1400", headless=False), env=env,
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=True, timeout=120)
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
        frames = 60
        with open(script, "w") as f:
            # A shot at each of the first retraces: the first menu is complete at the first shot that
            # shows what the last one shows (the menu drawn, nothing changing any more).
            for frame in range(frames):
                f.write("shot s%03d\nwait 1\n" % frame)
            f.write("key Alt+X\n")
        drive = self.probe_drive()
        quit_com = os.path.join(drive, "QUIT.COM")
        with open(quit_com, "wb") as f:
            f.write(bytes([0xB8, 0x00, 0x4C, 0xCD, 0x21]))  # mov ax, 4C00h; int 21h
        conf = os.path.join(demo, "hostdos.conf")
        shutil.rmtree(demo, ignore_errors=True)
        shutil.copytree(os.path.join(self.build, "demo"), demo, symlinks=True)

        def launcher(headless):
            return ([self.hostdos, "run", "--config", conf] + (["--headless"] if headless else []) +
                    ["--input", script, "--screenshots", shots, "--", "zantolix.exe"])

        # The first start after the copy settles the installation; the rounds measure the starts after it.
        self.timed(launcher(True), ok=(0, 100))

        def to_first_menu(headless, env):
            def run(core=None):
                for name in os.listdir(shots):
                    os.remove(os.path.join(shots, name))
                start = time.time()
                sample = self.timed(launcher(headless), env=env, ok=(0, 100), core=core)
                pictures = [os.path.join(shots, "s%03d.png" % frame) for frame in range(frames)]
                last = ReadBytes(pictures[-1])
                complete = next(path for path in pictures if ReadBytes(path) == last)
                # The run's processor time includes the shots and the exit: it is not the start's.
                return Sample(os.stat(complete).st_mtime - start, None)
            return run

        def dosbox(env):
            return lambda core=None: self.timed(["dosbox", quit_com, "-exit"], env=env, core=core,
                                                failure_text="Exit to error")

        headless_env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        self.side_by_side("start to the first menu (headless)", "ms", lambda: None,
                          to_first_menu(True, headless_env), dosbox(headless_env), "DOSBox start and exit",
                          "< 30 ms", scale=1000.0)
        if self.display or self.start_display():
            window_env = self.window_env()
            self.side_by_side("start to the first menu (window)", "ms", lambda: None,
                              to_first_menu(False, window_env), dosbox(window_env), "DOSBox start and exit",
                              "", scale=1000.0)
        quick = os.path.join(self.work, "menu-and-exit.txt")
        with open(quick, "w") as f:
            f.write("wait 30\nkey Alt+X\n")
        first = [self.hostdos, "run", "--config", conf, "--headless", "--input", quick, "--", "zantolix.exe"]
        self.side_by_side("start, first menu, exit (headless)", "ms", lambda: None,
                          lambda core=None: self.timed(first, ok=(0, 100), core=core), dosbox(headless_env),
                          "DOSBox start and exit", "", scale=1000.0)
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
                    ("scale", self.scale_figures),
                    ("big", self.big_files),
                    ("window", self.window_figures),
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


def XServerAnswers(path):
    """Whether an X server takes connections at the socket: its file alone comes before it listens."""
    import socket
    try:
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as connection:
            connection.connect(path)
        return True
    except OSError:
        return False


def ReadBytes(path):
    with open(path, "rb") as f:
        return f.read()


def HeapCounts(folder):
    counts = {}
    for name in os.listdir(folder):
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read(8)
        if len(data) == 8:
            counts[name] = int.from_bytes(data, "little")
    return counts


class Footprint:
    """What one process holds: its name, resident and proportional set sizes (kB) and threads."""

    def __init__(self, pid):
        self.comm, self.rss, self.pss, self.threads = "", 0, 0, 0
        try:
            with open("/proc/%d/comm" % pid) as f:
                self.comm = f.read().strip()
            with open("/proc/%d/status" % pid) as f:
                for line in f:
                    if line.startswith("VmRSS:"):
                        self.rss = int(line.split()[1])
                    elif line.startswith("Threads:"):
                        self.threads = int(line.split()[1])
            with open("/proc/%d/smaps_rollup" % pid) as f:
                for line in f:
                    if line.startswith("Pss:"):
                        self.pss = int(line.split()[1])
        except OSError:
            pass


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

def Cpu(samples):
    """The processor times of runs, or None for figures that are not runs or have none."""
    if not samples or not all(isinstance(x, Sample) and x.cpu is not None for x in samples):
        return None
    return [x.cpu for x in samples]


def Wall(value):
    return value.wall if isinstance(value, Sample) else value


def Spread(values):
    """A robust standard deviation: 1.4826 times the median absolute deviation."""
    if not values or len(values) < 2:
        return None
    middle = statistics.median(values)
    return 1.4826 * statistics.median(abs(v - middle) for v in values)


def Ratio(row):
    if not row["peer"]:
        return None
    peer = statistics.median(row["peer"])
    return statistics.median(row["ours"]) / peer if peer else None


def RatioSpread(row):
    """The spread of the rounds' own ratios (ours / peer of the same round)."""
    if not row["peer"] or len(row["peer"]) != len(row["ours"]):
        return None
    return Spread([o / p for o, p in zip(row["ours"], row["peer"]) if p])


def CpuRatio(row):
    if not row.get("ours_cpu") or not row.get("peer_cpu"):
        return None
    peer = statistics.median(row["peer_cpu"])
    return statistics.median(row["ours_cpu"]) / peer if peer else None


def Number(value):
    if value is None:
        return "-"
    if value == int(value) and abs(value) >= 1:
        return "%d" % value
    return "%.4g" % value if abs(value) < 100 else "%.0f" % value


def Fixed(value):
    """A ratio: three digits, so that small ones (0.03 of DOSBox's) still compare."""
    return "%.3g" % value if value is not None else "-"


def Median(values):
    return statistics.median(values) if values else None


def Format(row):
    peer = row["peer"]
    return "ours %s (min %s, spread %s, CPU %s), %s %s (min %s, CPU %s), ratio %s (spread %s, CPU %s)" % (
        Number(statistics.median(row["ours"])), Number(min(row["ours"])), Number(Spread(row["ours"])),
        Number(Median(row.get("ours_cpu"))), row["peer_name"] or "no peer",
        Number(statistics.median(peer)) if peer else "-", Number(min(peer)) if peer else "-",
        Number(Median(row.get("peer_cpu"))), Fixed(Ratio(row)), Fixed(RatioSpread(row)), Fixed(CpuRatio(row)))


COLUMNS = ["figure", "unit", "ours_median", "ours_min", "ours_spread", "ours_cpu", "peer", "peer_median", "peer_min",
           "peer_spread", "peer_cpu", "ratio", "ratio_spread", "cpu_ratio", "target"]
HEADINGS = ["figure", "unit", "ours median", "ours min", "ours spread", "ours CPU", "peer", "peer median",
            "peer min", "peer spread", "peer CPU", "ratio", "ratio spread", "CPU ratio", "target"]


def Cells(row):
    """A row of this run as the table's text cells."""
    peer = row["peer"]
    return {"figure": row["name"], "unit": row["unit"], "ours_median": Number(statistics.median(row["ours"])),
            "ours_min": Number(min(row["ours"])), "ours_spread": Number(Spread(row["ours"])),
            "ours_cpu": Number(Median(row.get("ours_cpu"))), "peer": row["peer_name"] or "-",
            "peer_median": Number(statistics.median(peer)) if peer else "-",
            "peer_min": Number(min(peer)) if peer else "-", "peer_spread": Number(Spread(peer)),
            "peer_cpu": Number(Median(row.get("peer_cpu"))), "ratio": Fixed(Ratio(row)),
            "ratio_spread": Fixed(RatioSpread(row)), "cpu_ratio": Fixed(CpuRatio(row)), "target": row["target"]}


def Markdown(cells, heading):
    aligned = ["---" if column in ("figure", "unit", "peer", "target") else "---:" for column in COLUMNS]
    lines = [heading, "", "| " + " | ".join(HEADINGS) + " |", "|" + "|".join(aligned) + "|"]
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
        columns = lines[0].split("\t") if lines else []
        for line in lines[1:]:
            fields = line.split("\t")
            if len(fields) == len(columns):
                row = dict(zip(columns, fields))
                cells.append({column: row.get(column, "-") for column in COLUMNS})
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
    parser.add_argument("--rounds", type=int, default=7, help="rounds of every figure (at least 7 for a kept table)")
    parser.add_argument("--idle-seconds", type=float, default=60.0, help="how long each idle round measures")
    parser.add_argument("--only", action="append", choices=["many", "scale", "big", "window", "start"])
    parser.add_argument("--keep", action="store_true", help="put this run's rows into the kept table and show it in the README")
    options = parser.parse_args()
    if options.keep and options.rounds < 7:
        parser.error("a kept table needs at least 7 rounds")
    work = tempfile.mkdtemp(prefix="hostdos-bench-")
    bench = Bench(options.build, options.rounds, work, options.idle_seconds)
    load_before = os.getloadavg()[0]
    try:
        bench.run(options.only)
    finally:
        if getattr(bench, "xvfb", None):
            bench.xvfb.kill()
            bench.xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)
    stamp = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    heading = ("Measured %s on %s, load average %.1f before and %.1f after, %d rounds in random order, "
               "idle over %g s (the ratio is ours / peer of the medians; spread: 1.4826 x the median absolute "
               "deviation)." % (stamp, Machine(), load_before, os.getloadavg()[0], options.rounds,
                                options.idle_seconds))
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
    kept_rows = {row["figure"]: row for row in kept if row["ratio"] != "-"}
    for row in bench.rows:
        ratio = Ratio(row)
        was = kept_rows.get(row["name"])
        if ratio is None or was is None:
            continue
        limit = Limit(float(was["ratio"]), Parsed(was["ratio_spread"]), RatioSpread(row))
        if ratio > limit:
            worse.append("%s: ratio %.2f, kept %.2f (spread %s), limit %.2f" % (
                row["name"], ratio, float(was["ratio"]), was["ratio_spread"], limit))
    if worse:
        print("worse than the kept table by more than the runs' spreads allow:\n  " + "\n  ".join(worse))
        return 1
    return 0


def Parsed(cell):
    try:
        return float(cell)
    except ValueError:
        return None


def Limit(kept_ratio, kept_spread, new_spread):
    """The highest ratio that the kept one and the two runs' noise explain: twice the spreads taken
    together above the kept ratio; a kept row without a spread allows a fixed 10 %."""
    if kept_spread is None:
        return kept_ratio * TOLERANCE
    return kept_ratio + 2.0 * (kept_spread ** 2 + (new_spread or 0.0) ** 2) ** 0.5


if __name__ == "__main__":
    sys.exit(main())
