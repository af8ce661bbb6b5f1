#pragma once
// Copies of textures already turned and scaled to the size they are drawn at, kept as
// pixels. The software renderer rasterises a turned quad pixel by pixel, stretches a scaled
// one into a fresh buffer on every draw and blends through a general blitter; a prepared
// copy lands with a plain blend of the pixels it covers (see BlendCopy). A copy is kept from
// its key's second request on (the first one's is used once and dropped), so a shape that
// changes every frame (a scale tween) never fills the cache, and the least recently used
// copies go once the cache outgrows its budget.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct SDL_Texture;

namespace eng {

struct PreparedCopy {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels; // ARGB, straight alpha, rows top to bottom
    // Per row, the columns [first, last) holding anything but clear pixels.
    std::vector<std::pair<int, int>> spans;
    // Fills spans from the pixels.
    void FindSpans();
    size_t bytes() const { return pixels.size() * 4 + spans.size() * sizeof(spans[0]); }
};

struct CopyKey {
    SDL_Texture* source = nullptr;
    int32_t uv[6] = {};            // texture coordinates of corners 0, 1 and 3, in 1/65536ths
    int32_t width = 0, height = 0; // the quad's sides in pixels
    int32_t turn = 0;              // the angle of its top edge, in steps
    bool mirrored = false;         // its corners run the other way round
    bool operator==(const CopyKey&) const = default;
};

struct CopyKeyHash {
    size_t operator()(const CopyKey& k) const;
};

class CopyCache {
public:
    explicit CopyCache(size_t budgetBytes) : budget_(budgetBytes) {}
    CopyCache(const CopyCache&) = delete;
    CopyCache& operator=(const CopyCache&) = delete;

    // The copy made for key (now the most recent), or null. worthMaking tells whether the
    // key was asked for before, so that a copy made now is worth keeping.
    const PreparedCopy* Find(const CopyKey& key, bool& worthMaking);
    // Keeps a copy, dropping the least recently used ones over the budget (never the new
    // one). The caller makes sure no pending drawing uses them.
    const PreparedCopy* Insert(const CopyKey& key, std::unique_ptr<PreparedCopy> copy);
    bool HasCopiesOf(SDL_Texture* source) const { return perSource_.count(source) != 0; }
    // Drops every copy of source (about to be destroyed).
    void Forget(SDL_Texture* source);
    void Clear();

    size_t bytes() const { return bytes_; }
    size_t budget() const { return budget_; }
    size_t entries() const { return lru_.size(); }
    size_t made() const { return made_; }

private:
    struct Entry {
        CopyKey key;
        std::unique_ptr<PreparedCopy> copy;
    };
    void Drop(std::list<Entry>::iterator it);

    size_t budget_;
    size_t bytes_ = 0;
    size_t made_ = 0;
    std::list<Entry> lru_; // most recent first
    std::unordered_map<CopyKey, std::list<Entry>::iterator, CopyKeyHash> index_;
    std::unordered_map<SDL_Texture*, int> perSource_; // copies held of each source
    std::unordered_set<CopyKey, CopyKeyHash> asked_;  // keys asked for once, not yet made
};

} // namespace eng
