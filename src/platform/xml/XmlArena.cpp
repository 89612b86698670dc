#include "platform/xml/XmlArena.h"

#include <libxml/xmlmemory.h>
#include <pugixml.hpp>

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform {
namespace {

// Large enough that a tree of tens of millions of nodes takes few blocks, and a multiple of the
// 2 MB pages the system may back them with.
constexpr std::size_t kBlockBytes = std::size_t{32} << 20;
// 64 GB of address space, of which only the blocks in use are ever backed by memory.
constexpr std::size_t kBlockCount = 2048;
// A large page is cleared whole when first touched, so a small tree would pay for 2 MB.
constexpr std::size_t kLargePageBytes = std::size_t{2} << 20;
// Larger allocations (a long text, a grown parser buffer) are the system allocator's, so that a
// block's unused end stays small.
constexpr std::size_t kLargestInArena = std::size_t{256} << 10;
constexpr std::size_t kAlignment = 16;
// Each allocation is preceded by its size, which a reallocation needs.
constexpr std::size_t kHeaderBytes = 8;

// The reserved stretch of address space and which of its blocks are free.
class BlockSpace {
public:
    bool reserve()
    {
        void* space = ::mmap(nullptr, kBlockBytes * (kBlockCount + 1), PROT_NONE,
                             MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (space == MAP_FAILED)
            return false;
        // Blocks start on a block boundary, so that each can be backed by whole large pages.
        const auto address = reinterpret_cast<std::uintptr_t>(space);
        m_base = reinterpret_cast<char*>((address + kBlockBytes - 1) / kBlockBytes * kBlockBytes);
        return true;
    }

    bool contains(const void* pointer) const
    {
        return static_cast<std::uintptr_t>(static_cast<const char*>(pointer) - m_base) < kBlockBytes * kBlockCount;
    }

    // A block backed by memory, or none when all are taken or the system has no memory to give. A
    // first block starts with small pages, so that a small document touches only the memory it uses.
    char* take(bool first)
    {
        char* block = nullptr;
        {
            const std::lock_guard guard(m_lock);
            if (!m_free.empty()) {
                block = m_free.back();
                m_free.pop_back();
            } else if (m_unused < kBlockCount) {
                block = m_base + kBlockBytes * m_unused++;
            }
        }
        if (!block)
            return nullptr;
        if (::mmap(block, kBlockBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) ==
            MAP_FAILED) {
            giveBack(block);
            return nullptr;
        }
        const std::size_t smallPages = first ? kLargePageBytes : 0;
        ::madvise(block + smallPages, kBlockBytes - smallPages, MADV_HUGEPAGE);
        return block;
    }

    // Mapping the block anew without access drops its pages at once.
    void giveBack(char* block)
    {
        ::mmap(block, kBlockBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED | MAP_NORESERVE, -1, 0);
        const std::lock_guard guard(m_lock);
        m_free.push_back(block);
    }

private:
    char* m_base = nullptr;
    std::mutex m_lock;
    std::vector<char*> m_free;
    std::size_t m_unused = 0;
};

BlockSpace& blockSpace()
{
    static BlockSpace* const space = new BlockSpace;
    return *space;
}

thread_local XmlArena* t_arena = nullptr;

std::size_t& sizeOf(void* allocation)
{
    return *reinterpret_cast<std::size_t*>(static_cast<char*>(allocation) - kHeaderBytes);
}

void* arenaMalloc(std::size_t size)
{
    if (t_arena && size <= kLargestInArena) {
        if (void* allocation = t_arena->allocate(size))
            return allocation;
    }
    return std::malloc(size);
}

// Arena memory goes back with its arena.
void arenaFree(void* allocation)
{
    if (allocation && !blockSpace().contains(allocation))
        std::free(allocation);
}

void* arenaRealloc(void* allocation, std::size_t size)
{
    if (!allocation)
        return arenaMalloc(size);
    if (!blockSpace().contains(allocation))
        return std::realloc(allocation, size);
    const std::size_t old = sizeOf(allocation);
    if (size <= old)
        return allocation;
    void* moved = arenaMalloc(size);
    if (moved)
        std::memcpy(moved, allocation, old);
    return moved;
}

char* arenaStrdup(const char* text)
{
    const std::size_t size = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(arenaMalloc(size));
    if (copy)
        std::memcpy(copy, text, size);
    return copy;
}

} // namespace

XmlArena::~XmlArena()
{
    for (char* block : m_blocks)
        blockSpace().giveBack(block);
}

XmlArena::Use::Use(XmlArena& arena) : m_previous(t_arena) { t_arena = &arena; }

XmlArena::Use::~Use() { t_arena = m_previous; }

// The header sits just before each allocation, which starts on the alignment: the next free byte is
// always a header's width past an aligned address.
void* XmlArena::allocate(std::size_t size)
{
    const std::size_t room = (size + kHeaderBytes + kAlignment - 1) / kAlignment * kAlignment;
    if (static_cast<std::size_t>(m_end - m_next) < room) {
        char* block = blockSpace().take(m_blocks.empty());
        if (!block)
            return nullptr;
        m_blocks.push_back(block);
        m_next = block + kAlignment - kHeaderBytes;
        m_end = block + kBlockBytes;
    }
    void* allocation = m_next + kHeaderBytes;
    sizeOf(allocation) = size;
    m_next += room;
    return allocation;
}

bool installXmlArenaAllocator()
{
    if (!blockSpace().reserve())
        return false;
    return xmlMemSetup(arenaFree, arenaMalloc, arenaRealloc, arenaStrdup) == 0;
}

void installPugixmlArenaAllocator() { pugi::set_memory_management_functions(arenaMalloc, arenaFree); }

} // namespace platform
