#pragma once
// A write past the file-size limit (ulimit -f) kills the process with
// SIGXFSZ by default, before it can delete its temporary file or say what
// went wrong. Ignored, the write fails with EFBIG ("File too large") like
// any other write error, and is reported and cleaned up as one.

void IgnoreFileSizeSignal();
