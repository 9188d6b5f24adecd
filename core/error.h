#pragma once

// The one error-message routine: printf-style text (cut at 255 bytes) in a
// modal box with one OK button.  Returns the box's result.
int ShowError(const char* caption, const char* format, ...) __attribute__((format(printf, 2, 3)));
