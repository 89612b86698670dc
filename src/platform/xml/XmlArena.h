#pragma once

#include <cstddef>
#include <vector>

namespace platform {

// Memory for the tree of a document that is parsed once and then only read. While the parse runs,
// the small allocations of the XML library (libxml2's or pugixml's) on that thread are cut from large blocks of the
// document's arena: no lock, no per-allocation bookkeeping of the system allocator, and freeing one costs nothing. The
// blocks go back to the system at once when the arena does, after the document.
//
// The blocks lie in one stretch of address space reserved at start, so that telling arena memory
// from the system allocator's takes a comparison; memory the library had before, or gets where no
// arena is in use, is the system allocator's as always. When no block can be had, allocations fall
// back to the system allocator, so an arena is only ever a speed-up.
class XmlArena {
public:
    XmlArena() = default;
    ~XmlArena();
    XmlArena(const XmlArena&) = delete;
    XmlArena& operator=(const XmlArena&) = delete;

    // While one lives, the library's allocations on this thread come from the arena.
    class Use {
    public:
        explicit Use(XmlArena& arena);
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        XmlArena* m_previous;
    };

    // Room for size bytes aligned as the system allocator aligns; none when no block can be had.
    void* allocate(std::size_t size);

private:
    std::vector<char*> m_blocks;
    char* m_next = nullptr;
    char* m_end = nullptr;
};

// Routes the XML library's memory through the arenas. Once, before the library is set up; false
// when the address space could not be reserved (the library then keeps the system allocator).
bool installXmlArenaAllocator();
// Routes pugixml's memory through the arenas too, once installXmlArenaAllocator has succeeded.
// Memory pugixml already holds may be given back through them: what is not arena memory goes back
// to the system allocator.
void installPugixmlArenaAllocator();

} // namespace platform
