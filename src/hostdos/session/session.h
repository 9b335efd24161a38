// Creating and attaching to the shared state of a session.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "session/session_state.h"

namespace hostdos {

// The environment variable that names the session's shared-memory file.
constexpr const char* kSessionVariable = "HOSTDOS_SESSION";

// Front end: creates a fresh, zeroed session in a new shared-memory file and maps it. The file is
// removed again by DestroySession.
SessionState* CreateSession(std::string& name);
void DestroySession(SessionState* state, const std::string& name);

// Programs: the session named by HOSTDOS_SESSION, mapped on first use. A program started outside a
// session says so on standard error and ends with exit code 1.
SessionState& Session();
bool HasSession();

// Process-shared futex on a word of the session.
void FutexWait(std::atomic<uint32_t>& word, uint32_t expected, int timeoutMs = -1);
void FutexWake(std::atomic<uint32_t>& word);

}  // namespace hostdos
