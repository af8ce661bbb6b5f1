/*
 * Keeps one program-wide digest callback that setting again replaces, and answers with an empty
 * string while none is set.
 */
#include "engine/frame/frame_tap.h"

#include <utility>

namespace eng {

namespace {
std::function<std::string()>& Digest() {
    static std::function<std::string()> d;
    return d;
}
} // namespace

void SetStateDigest(std::function<std::string()> digest) { Digest() = std::move(digest); }

std::string StateDigest() { return Digest() ? Digest()() : std::string(); }

} // namespace eng
