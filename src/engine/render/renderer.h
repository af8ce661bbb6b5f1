#pragma once
// The drawing backend: batched textured triangles through SDL_RenderGeometry, into a window
// or an off-screen software surface. Internal to the engine: SDL types appear only as
// opaque pointers here.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "engine/render/triangle_split.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Texture;

namespace eng {

class CopyCache;
struct DrawRecording;
struct KeptDraws;
class FrameMemory;
struct PreparedCopy;

struct DrawVertex {
    Vec2 position; // screen pixels inside the picture, origin top-left
    Color color;
    Vec2 uv;       // texture coordinates, v down
};

class Renderer {
public:
    // A software renderer on a surface of the given size (headless frames, tests).
    static std::unique_ptr<Renderer> CreateSoftware(int width, int height);
    // An accelerated renderer on a window (falls back to software when there is none).
    static std::unique_ptr<Renderer> CreateForWindow(SDL_Window* window, bool vsync);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer drawing now (the last one made and still alive).
    static Renderer* Current();

    // Output size in pixels (the surface, or the window's drawable area).
    int outputWidth() const;
    int outputHeight() const;
    // The picture inside the output (the letterboxed 9:16 area in a window).
    void SetPicture(int x, int y, int width, int height);
    int pictureWidth() const { return picW_; }
    int pictureHeight() const { return picH_; }

    void BeginFrame(Color clear);
    // Triangles (indices into verts) with one texture; null draws plain colour.
    void Draw(SDL_Texture* texture, const DrawVertex* verts, int vertexCount, const int* indices, int indexCount);
    // Triangles of a sprite's middle column (each corner's v runs across it; u is not used),
    // shaded by the corners' colours: ribbons. The off-screen surface with prepared copies
    // fills them itself (see BlendShadedTriangles), elsewhere they go to SDL as Draw does.
    // The sprite must outlive the renderer (its column is kept by address).
    void DrawColumnTriangles(const Sprite& sprite, const DrawVertex* verts, int vertexCount, const int* indices,
                             int indexCount);
    // One quad: corners in order top-left, top-right, bottom-right, bottom-left.
    void DrawQuad(SDL_Texture* texture, const Vec2 corners[4], Color color, Vec2 uvMin = {0, 0}, Vec2 uvMax = {1, 1});
    void Flush();
    void Present();
    // Writes what was drawn so far (the picture area) as a PNG; false (logged) on failure.
    // inBackground: hand the picture to the background writer (frame dumps); true at once,
    // a failure is logged later (see Png::WriteInBackground).
    bool SavePng(const std::string& file, bool inBackground = false);
    // RGBA of one picture pixel (software renderer only; 0 elsewhere), for tests.
    uint32_t ReadPixel(int x, int y);

    // The texture for a sprite, made on first use.
    SDL_Texture* TextureOf(const Sprite& sprite);
    // A texture from a surface, kept in slot (replacing what it held).
    SDL_Texture* Upload(TextureSlot& slot, SDL_Surface* surface);
    SDL_Texture* TextureIn(const TextureSlot& slot) const;

    // Textured quads of one colour drawn from copies prepared at their size and blended
    // straight into the off-screen surface (see CopyCache), within budgetBytes (0: the
    // default). Off draws every quad through SDL.
    void UsePreparedCopies(bool on, size_t budgetBytes = 0);
    // Null when copies are not used.
    const CopyCache* preparedCopies() const { return copies_.get(); }
    // Appends what is sent to the target from now on to into (null: stop), for benchmarks
    // that draw the same picture through SDL on their own (see DrawRecording).
    void Record(DrawRecording* into);

    // Kept draws (KeptDraws): only where every draw goes to SDL as triangles, not where
    // prepared copies are blended in.
    bool CanKeep() const { return !copies_; }
    // What is sent from now until StopKeeping is also kept in into (emptied first). With
    // send false it is kept and not sent: a debug check draws a kept canvas again to
    // compare. Needs CanKeep().
    void Keep(KeptDraws& into, bool send = true);
    void StopKeeping();
    // Sends kept draws again; false, sending nothing, when nothing was kept, another
    // renderer kept them or this one has freed a texture since.
    bool SendKept(const KeptDraws& kept);
    // How many times kept draws were sent again (for tests and benchmarks).
    uint64_t keptSent() const { return keptSent_; }

    SDL_Renderer* sdl() const { return renderer_; }
    uint32_t generation() const { return generation_; }
    // Destroys a texture if its renderer is still alive.
    static void Release(TextureSlot& slot);

private:
    Renderer() = default;
    void Init();
    void SnapRectangles(int firstVertex, int firstIndex);
    // One SDL_RenderGeometry call, recorded when recording.
    void SendGeometry(SDL_Texture* texture, const GeometryVertex* verts, int vertexCount, const int* indices, int indexCount);
    // Adds the triangles of indices (into verts) to the batch.
    void Append(SDL_Texture* texture, const DrawVertex* verts, int vertexCount, const int* indices, int indexCount);
    // Draws the quad c (corners in order) from a prepared copy; false to draw it as it is.
    // A quad joined to others of its draw is drawn from one only while it stays upright.
    bool DrawPrepared(SDL_Texture* texture, const DrawVertex c[4], bool joined);
    std::unique_ptr<PreparedCopy> MakeCopy(SDL_Texture* source, const Vec2 corners[4], const Vec2 uv[4], int width,
                                           int height);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr; // software target
    std::unique_ptr<FrameMemory> surfaceMemory_; // its pixels (freed after it)
    SDL_Window* window_ = nullptr;
    std::unique_ptr<CopyCache> copies_;
    SDL_Texture* scratch_ = nullptr; // where copies are drawn (freed with the renderer)
    int scratchW_ = 0, scratchH_ = 0;
    bool software_ = false; // SDL's own rasteriser draws the triangles
    uint32_t generation_ = 0;
    int picX_ = 0, picY_ = 0, picW_ = 0, picH_ = 0;
    // Consecutive triangles with one texture go in one call.
    using BatchVertex = GeometryVertex;
    SDL_Texture* batchTexture_ = nullptr;
    std::vector<BatchVertex> batch_;
    std::vector<int> batchIndices_;
    // Or, instead of triangles, prepared copies waiting to be blended.
    struct PendingBlit {
        const PreparedCopy* copy;
        int x, y;
        uint8_t r, g, b, a;
    };
    std::vector<PendingBlit> blits_;
    DrawRecording* recording_ = nullptr;
    KeptDraws* keeping_ = nullptr;
    bool sending_ = true;
    uint64_t texturesFreed_ = 0; // textures destroyed so far (kept draws may name them)
    uint64_t keptSent_ = 0;
    // While recording: the quad each pending blit stands for.
    struct BlitQuad {
        SDL_Texture* texture;
        DrawVertex corners[4];
    };
    std::vector<BlitQuad> blitQuads_;
    // Copies made for one draw, not kept in the cache; they go with the blits.
    std::vector<std::unique_ptr<PreparedCopy>> oneOff_;
    // Draw's working space for telling which quads meet.
    struct QuadCorner {
        float x, y;
        int quad;
    };
    std::vector<QuadCorner> quadCorners_;
    std::vector<bool> joinedQuads_;
};

} // namespace eng
