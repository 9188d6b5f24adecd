// Fuzzes selkhar-tool's point file text form: any bytes dump to text that
// builds back to the same bytes, and any text that builds dumps and builds
// again to the same bytes.
#include <cstddef>
#include <cstdint>

// The tool's own sources, compiled into the fuzzer.
#include "tools/tool/pd1_build.cpp"
#include "tools/tool/pd1_dump.cpp"
#include "tools/tool/tool_output.cpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  std::string text, error;
  if (PointBytesToText(bytes, "fuzz", text, error)) {
    std::vector<uint8_t> back;
    if (!PointTextToBytes(text, back, error) || back != bytes) __builtin_trap();
  }
  std::string source(reinterpret_cast<const char*>(data), size);
  std::vector<uint8_t> built;
  if (PointTextToBytes(source, built, error)) {
    std::string again;
    std::vector<uint8_t> rebuilt;
    if (!PointBytesToText(built, "fuzz", again, error) || !PointTextToBytes(again, rebuilt, error) ||
        rebuilt != built)
      __builtin_trap();
  }
  return 0;
}
