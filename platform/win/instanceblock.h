// The running instance's shared block: a small file in the user's private
// runtime folder, named as the program's shared-memory name. Nothing in the
// system reads it; it tells outside tools which process and window run.
//
//   OFFSET  SIZE  MEANING
//   0       4     the block's size, 20, u32 LE
//   4       4     the process id, u32 LE
//   8       4     the main window's id on the display (0 without one), u32 LE
//   12      4     0
//   16      4     0
//
// The file is made with mode 0600 and kept open while the object lives;
// Close (or the destructor) removes it.
#pragma once

#include <cstdint>
#include <string>

constexpr uint32_t kInstanceBlockSize = 20;

class ClWinInstanceBlock {
public:
    ClWinInstanceBlock() = default;
    ~ClWinInstanceBlock();
    ClWinInstanceBlock(const ClWinInstanceBlock&) = delete;
    ClWinInstanceBlock& operator=(const ClWinInstanceBlock&) = delete;

    // 0 once the file holds the block; an errno otherwise, with no file left.
    int Create(const std::string& folder, const std::string& name, uint32_t windowId);
    bool Created() const { return m_fd >= 0; }
    void Close();

private:
    std::string m_path;
    int m_fd = -1;
};
