#pragma once

namespace metaweave::charts {

/// Gives a program without a session (cron, ssh, a terminal with no login session) a private,
/// empty runtime folder for Qt before its application object is made: XDG_RUNTIME_DIR set to a
/// new folder in TMPDIR (else /tmp), removed at exit (std::exit or std::quick_exit) when empty.
/// Without it, Qt warns and makes /tmp/runtime-USER, and leaves it for good. Does nothing when
/// XDG_RUNTIME_DIR is set, or when the folder cannot be made (Qt then warns as it would have).
/// It sets the environment: call it on the main thread, where Qt's application is made.
void give_qt_a_runtime_folder();

}  // namespace metaweave::charts
