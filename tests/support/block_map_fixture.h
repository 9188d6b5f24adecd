// Small block maps built in a test, written as block files and loaded with
// the game's own loader, so the code under test runs against the real
// collision queries.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "render/map_buffers.h"
#include "tests/support/block_box.h"
#include "world/blockmap.h"
#include "world/collision.h"

// A block file: blank texture names, the block count, the blocks.
inline void WriteBlockFile(const std::string& path, const std::vector<Block>& blocks) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  char names[BlockFileHeaderSize - 2] = {};
  std::fwrite(names, 1, sizeof names, f);
  const int16_t count = static_cast<int16_t>(blocks.size());
  std::fwrite(&count, sizeof count, 1, f);
  if (!blocks.empty()) std::fwrite(blocks.data(), sizeof(Block), blocks.size(), f);
  std::fclose(f);
}

// The name of this process's map file: ctest runs the cases of a suite in
// parallel processes, so each writes its own.
inline std::string BlockFileName(const char* stem) {
  return std::string(stem) + "_" + std::to_string(::getpid()) + ".bd1";
}

// Loads the blocks as the map through a temporary file named after 'stem',
// and forgets the faces the queries found on the map before.
inline void LoadBlocks(const char* stem, const std::vector<Block>& blocks) {
  const std::string dir = ::testing::TempDir();
  const std::string name = BlockFileName(stem);
  WriteBlockFile(dir + name, blocks);
  if (::testing::Test::HasFatalFailure()) return;
  LoadBlockMap(dir.c_str(), name.c_str());
  std::remove((dir + name).c_str());
  ASSERT_EQ(BlockCount, static_cast<int>(blocks.size()));
  std::memset(FaceCache, 0, sizeof FaceCache);
}
