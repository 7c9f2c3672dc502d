#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "host/regular_file.h"
#include "temp_dir.h"

namespace {

// The resident KiB of the mapping that starts at `address`, from the kernel's account of it.
long residentKiB(const void* address) {
  char start[32];
  std::snprintf(start, sizeof start, "%lx-", reinterpret_cast<unsigned long>(address));
  std::ifstream maps("/proc/self/smaps");
  bool inMapping = false;
  for (std::string line; std::getline(maps, line);) {
    if (line.rfind(start, 0) == 0) inMapping = true;
    else if (inMapping && line.rfind("Rss:", 0) == 0) return std::stol(line.substr(4));
  }
  return -1;
}

TEST(MappedFile, ReleasedPagesLeaveTheProcessAndReadBackUnchanged) {
  test::TempDir dir;
  std::string bytes(2 << 20, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 4096);
  const host::MappedFile file(dir.write("big.bin", bytes), 16 << 20);
  ASSERT_EQ(file.size(), bytes.size());

  const auto contents = [&] { return std::string(reinterpret_cast<const char*>(file.data()), file.size()); };
  EXPECT_EQ(contents(), bytes);
  EXPECT_GE(residentKiB(file.data()), 2048) << "every page was read";

  file.releasePages();
  EXPECT_EQ(residentKiB(file.data()), 0);
  EXPECT_EQ(contents(), bytes) << "read again from the file";
}

}  // namespace
