// The display of a headless session: no picture and no input of its own (the input script's
// screenshots are its only pictures), and the retrace in lock step with the program: a retrace
// starts whenever the program waits for one, after the script's commands for it.
#pragma once

#include "frontend/devices/display_device.h"
#include "frontend/devices/retrace_clock.h"

namespace hostdos::frontend {

class HeadlessDevice final : public DisplayDevice {
 public:
  explicit HeadlessDevice(SessionState& session) : session_(session) {}

  bool Update(SessionState&) override { return false; }
  void Present() override {}
  void HandleEvents(SessionState&) override {}
  // Sleeps until the program waits for a retrace, or until `until`; at most a poll's length, so
  // that the loop sees the program end.
  void Wait(int64_t until) override;
  bool NeedsEveryFrame() const override { return false; }
  bool CloseRequested() const override { return false; }
  bool TakeKeyPressed() override { return false; }
  void StartEmulatorView(SessionState&) override {}
  void EndEmulatorView(SessionState&) override {}
  void Hide() override {}
  void Show() override {}

  // One retrace is due while the program waits for one that has not started.
  int64_t TakeDueRetraces(SessionState& session, int64_t) override { return RetracePending(session) ? 1 : 0; }
  void StartDueRetraces(SessionState& session) override { StartRetrace(session); }
  // Never by the clock: only the program's wait makes one due.
  int64_t NextRetrace(const SessionState&, int64_t) const override { return INT64_MAX; }
  bool QueuesKeys() const override { return false; }
  bool Watched() const override { return false; }

 private:
  SessionState& session_;
};

}  // namespace hostdos::frontend
