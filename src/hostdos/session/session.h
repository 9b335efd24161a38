// Creating and attaching to the shared state of a session, and the life of its processes.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "session/session_state.h"

namespace hostdos {

// The environment variable that names the descriptor of the session's memory file.
constexpr const char* kSessionVariable = "HOSTDOS_SESSION";

// Front end: creates a fresh session in an anonymous memory file, in its start-up state (text mode 3,
// a blank screen in light grey on black, pixel mask FFh, every machine flag off, no drive), maps it
// and names it in HOSTDOS_SESSION for the programs it starts. Nothing of it is left in the file
// system: the memory goes with the last process that maps it. `name` receives the variable's value.
SessionState* CreateSession(std::string& name);
void DestroySession(SessionState* state, const std::string& name);

// The start-up state of a virtual PC, as CreateSession leaves it: the one place that sets it.
void SetStartUpState(SessionState& state);

// In a started program's process before it becomes the program: the session's stack limit, not the
// one of the program that started it (every DOS program has a stack of its own).
void UseSessionStackLimit(const SessionState& state);

// Programs: the session named by HOSTDOS_SESSION, mapped on first use. A program started outside a
// session says so on standard error and ends with exit code 1.
SessionState& Session();
bool HasSession();

// False once the process that created the session has ended, however it ended (one poll of the
// session's life pipe; no look at /proc).
bool FrontEndAlive(const SessionState& state);

// In a child just forked by a process of the session: the child is killed when its parent ends, so
// no program outlives the front end. Ends the child at once when the parent `parent` is gone already.
// Also closes this process's copy of the write end of the life pipe (front end only).
void TieToParent(pid_t parent);

// Process-shared futex on a word of the session.
void FutexWait(std::atomic<uint32_t>& word, uint32_t expected, int timeoutMs = -1);
void FutexWake(std::atomic<uint32_t>& word);

}  // namespace hostdos
