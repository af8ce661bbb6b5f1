/*
 * Keeps prepared copies in a list ordered by last use, with a hash index pointing into it. Find
 * moves a hit to the front or notes the miss; Insert adds a copy at the front and evicts from the
 * back. Drop is the one way out of the list, which keeps the byte total, the index and the
 * per-source counts in step.
 */
#include "engine/render/copy_cache.h"

#include <functional>

namespace eng {

void PreparedCopy::FindSpans() {
    spans.assign(size_t(height), {0, 0});
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = pixels.data() + size_t(y) * size_t(width);
        int first = 0, last = width;
        while (first < width && (row[first] >> 24) == 0) ++first;
        while (last > first && (row[last - 1] >> 24) == 0) --last;
        // A wholly clear row ends with first and last both at width, an empty span.
        spans[size_t(y)] = {first, last};
    }
}

size_t CopyKeyHash::operator()(const CopyKey& k) const {
    size_t h = std::hash<const void*>()(k.source);
    auto mix = [&h](int64_t v) { h ^= size_t(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    for (int32_t v : k.uv) mix(v);
    mix(k.width);
    mix(k.height);
    mix(k.turn);
    mix(k.mirrored);
    return h;
}

const PreparedCopy* CopyCache::Find(const CopyKey& key, bool& worthMaking) {
    worthMaking = false;
    auto it = index_.find(key);
    if (it != index_.end()) {
        lru_.splice(lru_.begin(), lru_, it->second);
        return it->second->copy.get();
    }
    // The keys asked for once are only a filter: forgetting them all now and then costs a
    // few copies made one request late.
    if (asked_.size() > 8192) asked_.clear();
    // insert reports false for a key already noted, so the second miss is the one that asks for a
    // copy.
    worthMaking = !asked_.insert(key).second;
    return nullptr;
}

const PreparedCopy* CopyCache::Insert(const CopyKey& key, std::unique_ptr<PreparedCopy> copy) {
    if (!copy) return nullptr;
    // An older copy under the same key goes first, or its bytes and source count would stay
    // behind.
    if (auto it = index_.find(key); it != index_.end()) Drop(it->second);
    asked_.erase(key);
    bytes_ += copy->bytes();
    lru_.push_front({key, std::move(copy)});
    index_[key] = lru_.begin();
    perSource_[key.source]++;
    ++made_;
    while (bytes_ > budget_ && lru_.size() > 1) Drop(std::prev(lru_.end()));
    return lru_.front().copy.get();
}

void CopyCache::Forget(SDL_Texture* source) {
    if (!HasCopiesOf(source)) return;
    for (auto it = lru_.begin(); it != lru_.end();) {
        // Drop erases the node, so its successor is taken beforehand.
        auto next = std::next(it);
        if (it->key.source == source) Drop(it);
        it = next;
    }
}

void CopyCache::Clear() {
    while (!lru_.empty()) Drop(lru_.begin());
    asked_.clear();
}

void CopyCache::Drop(std::list<Entry>::iterator it) {
    bytes_ -= it->copy->bytes();
    // The entry goes at zero because HasCopiesOf tests for its presence, not its value.
    if (--perSource_[it->key.source] == 0) perSource_.erase(it->key.source);
    // The key lives in the list node, so the node has to be erased last.
    index_.erase(it->key);
    lru_.erase(it);
}

} // namespace eng
