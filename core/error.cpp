/*
 * Formats the message into a fixed stack buffer and passes it to the platform's message box.
 */
#include "core/error.h"

#include <cstdarg>
#include <cstdio>

#include "platform/os.h"

int ShowError(const char* caption, const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return OsMessageBox(caption, text);
}
