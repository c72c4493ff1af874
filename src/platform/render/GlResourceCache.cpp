/*
 * Keeps GPU copies of meshes and textures, keyed by their ids, and uploads them when first asked
 * for or when their version has changed. Mesh() and Texture() look up or create the entry, call
 * the matching Upload() if it is stale and, with releaseUploaded_ set, let the source drop its CPU
 * data afterwards. Entries hold only weak references to their sources, so Sweep() has to be called
 * to free the GL objects of those that are gone. GL work happens throughout, the destructor
 * included, so the owning context must be current.
 */
#include "platform/render/GlResourceCache.h"

#include "platform/render/GlApi.h"

#include <algorithm>
#include <vector>

#include "platform/core/Log.h"

namespace engine {

namespace {

// One interleaved vertex of 36 bytes: position at 0, normal at 12, uv at 24 and colour at 32.
// Upload() takes its stride and offsets from this struct, so a changed field needs its attribute
// call changed too.
struct PackedVertex {
    float position[3];
    float normal[3];
    float uv[2];
    std::uint8_t colour[4];
};

/// The alpha channel alone when every pixel is white (font atlases, the UI's
/// shapes: they are tinted by the quad's colour); empty otherwise.
std::vector<std::uint8_t> AlphaOfWhite(const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> alpha;
#ifndef __EMSCRIPTEN__  // WebGL has no texture swizzle to read one channel as white with alpha
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        // The AND of the three channels is 255 only if each is 255; 255, 255, 254 gives 254, and
        // that single pixel rules out the short form.
        if ((rgba[i] & rgba[i + 1] & rgba[i + 2]) != 255) return {};
    }
    alpha.resize(rgba.size() / 4);
    for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = rgba[i * 4 + 3];
#else
    (void)rgba;
#endif
    return alpha;
}

std::uint8_t ToByte(float v) {
    // Clamping first keeps the cast in range, and adding 0.5 rounds to the nearest step: 0.5 gives
    // 127.5 + 0.5 = 128, and 1.7 gives 255.
    const float c = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    return static_cast<std::uint8_t>(c * 255.0f + 0.5f);
}

// The handles in gpu are not reset, so the entry must be erased or destroyed straight afterwards.
void FreeMesh(GpuMesh& gpu) {
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vertexBuffer);
    glDeleteBuffers(1, &gpu.indexBuffer);
}

}  // namespace

GlResourceCache::~GlResourceCache() {
    for (auto& [id, gpu] : meshes_) FreeMesh(gpu);
    for (auto& [id, gpu] : textures_) glDeleteTextures(1, &gpu.texture);
    if (white_ != 0) glDeleteTextures(1, &white_);
}

const GpuMesh* GlResourceCache::Mesh(const MeshPtr& mesh) {
    // A mesh without indices has nothing to draw, but a released one passes, because its GPU copy
    // can still serve.
    if (!mesh || (mesh->indices.empty() && !mesh->Released())) return nullptr;
    auto [it, added] = meshes_.try_emplace(mesh->Id());
    GpuMesh& gpu = it->second;
    if (added) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
        // Sweep() asks this reference whether the mesh has expired; it does not keep the mesh
        // alive.
        gpu.source = mesh;
    }
    if (added || gpu.version != mesh->Version()) {
        if (mesh->Released()) {
            // Edited without Finish() after its arrays went, or released by
            // another renderer's cache: what is on the GPU (if anything) stays.
            LogWarning("renderer: a mesh changed or was new after its arrays were freed (call Mesh::Finish after editing)");
            // Recording the version keeps the warning from repeating on each call until the mesh
            // changes again.
            gpu.version = mesh->Version();
        } else {
            Upload(gpu, *mesh);
            // A rejected mesh has an index count of 0 and keeps its arrays, so it can still be
            // corrected and uploaded.
            if (releaseUploaded_ && gpu.indexCount > 0) mesh->ReleaseArrays();
        }
    }
    return gpu.indexCount > 0 ? &gpu : nullptr;
}

void GlResourceCache::Upload(GpuMesh& gpu, const engine::Mesh& mesh) {
    // Set before the check, so an invalid mesh is reported once per version and not on each
    // request.
    gpu.version = mesh.Version();
    if (!mesh.IsValid()) {
        LogWarning("renderer: skipped a mesh whose arrays disagree (call Mesh::Finish after editing)");
        gpu.indexCount = 0;
        return;
    }
    // The loop indexes normals, uvs and colours by the number of positions, which relies on the
    // IsValid() check above.
    std::vector<PackedVertex> vertices(mesh.positions.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        PackedVertex& v = vertices[i];
        for (int k = 0; k < 3; ++k) {
            v.position[k] = mesh.positions[i][k];
            v.normal[k] = mesh.normals[i][k];
        }
        v.uv[0] = mesh.uvs[i].x;
        v.uv[1] = mesh.uvs[i].y;
        for (int k = 0; k < 4; ++k) v.colour[k] = ToByte(mesh.colours[i][k]);
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    // Replaces the buffer's whole storage, so a later version of the mesh may have a different
    // size.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(PackedVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(PackedVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, uv)));
    glEnableVertexAttribArray(3);
    // GL_TRUE maps the bytes 0 to 255 onto 0 to 1 in the shader.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, colour)));
    // Turns on five per-instance slots, from kInstanceSlot to kInstanceSlot + 4. No data source is
    // set for them here, so that has to be done before drawing with this vertex array.
    for (unsigned int slot = kInstanceSlot; slot < kInstanceSlot + 5; ++slot) {
        glEnableVertexAttribArray(slot);
        glVertexAttribDivisor(slot, 1);
    }
    // The index buffer binding is stored in the vertex array, so it must be made while gpu.vao is
    // still bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    gpu.indexCount = static_cast<int>(mesh.indices.size());
}

unsigned int GlResourceCache::Texture(const TexturePtr& texture) {
    // A missing or empty texture yields the white one, so callers always get a texture name to
    // bind.
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return White();
    auto [it, added] = textures_.try_emplace(texture->Id());
    GpuTexture& gpu = it->second;
    if (added) {
        glGenTextures(1, &gpu.texture);
        gpu.source = texture;
    }
    if (added || gpu.version != texture->Version()) {
        if (!texture->HasPixels()) {
            // Released by another renderer's cache: nothing to upload from.
            LogWarning("renderer: a texture's pixels were freed before this renderer uploaded them");
            gpu.version = texture->Version();
            return gpu.texture;
        }
        Upload(gpu, *texture);
        if (releaseUploaded_) texture->ReleasePixels();
    } else if (gpu.smooth != texture->Smooth() || gpu.repeat != texture->Repeat()) {
        // ApplySampling() works on whichever texture is bound. A change of filter or wrap alone
        // needs no new upload, so it works even after the pixels were released.
        glBindTexture(GL_TEXTURE_2D, gpu.texture);
        ApplySampling(gpu, *texture);
    }
    return gpu.texture;
}

void GlResourceCache::Upload(GpuTexture& gpu, const engine::Texture& texture) {
    gpu.version = texture.Version();
    // New base pixels make the old smaller levels stale, so they count as absent until they are
    // rebuilt.
    gpu.mipmapped = false;
    glBindTexture(GL_TEXTURE_2D, gpu.texture);
    // One-channel rows need not be a multiple of 4 bytes long: at a width of 5, GL's default
    // alignment of 4 would expect 8 bytes per row and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A coverage picture goes up as it is, one channel (the UI reads it as white
    // with that alpha). An RGBA picture that is all white goes up as its alpha
    // alone too (a quarter of the driver's memory), read back as white with that
    // alpha where the GL can swizzle.
    const bool coverage = texture.Channels() == 1;
    const std::vector<std::uint8_t> alpha = coverage ? std::vector<std::uint8_t>{} : AlphaOfWhite(texture.Pixels());
    const bool alphaOnly = !alpha.empty();
    // Points into alpha or into the texture's own pixels, so both must stay alive and unchanged
    // until the last level is uploaded.
    const std::uint8_t* base = alphaOnly ? alpha.data() : texture.Pixels().data();
    const bool oneChannel = coverage || alphaOnly;
    const int channels = oneChannel ? 1 : 4;
    const GLint internal = oneChannel ? GL_R8 : GL_RGBA8;
    const GLenum format = oneChannel ? GL_RED : GL_RGBA;
#ifndef __EMSCRIPTEN__
    // For an alpha-only upload red, green and blue read as 1 and alpha reads the stored channel.
    // The other case sets the normal mapping explicitly, because an earlier version of the same
    // texture may have been alpha-only.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, alphaOnly ? GL_ONE : GL_RED);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, alphaOnly ? GL_ONE : GL_GREEN);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, alphaOnly ? GL_ONE : GL_BLUE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, alphaOnly ? GL_RED : GL_ALPHA);
#endif
    // Rows go up top row first, so v = 0 samples the picture's top row.
    int w = texture.Width();
    int h = texture.Height();
    glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, GL_UNSIGNED_BYTE, base);
    if (texture.Smooth()) {
        std::vector<std::uint8_t> level;
        // Runs until both sides are 1, since GL needs the full chain for mipmapped filtering: 8 ×
        // 2 is followed by 4 × 1, 2 × 1 and 1 × 1.
        for (int i = 1; w > 1 || h > 1; ++i) {
            int nw = 0;
            int nh = 0;
            // Each level is made from the one before it, the first from base. The result is
            // complete before it replaces level, so the source stays valid while it is read.
            level = HalfSize(i == 1 ? base : level.data(), channels, w, h, nw, nh);
            w = nw;
            h = nh;
            glTexImage2D(GL_TEXTURE_2D, i, internal, w, h, 0, format, GL_UNSIGNED_BYTE, level.data());
        }
        gpu.mipmapped = true;
    }
    ApplySampling(gpu, texture);
}

// Requires the texture to be bound already. It records the settings it applies, which Texture()
// compares on later calls.
void GlResourceCache::ApplySampling(GpuTexture& gpu, const engine::Texture& texture) {
    gpu.smooth = texture.Smooth();
    gpu.repeat = texture.Repeat();
    const GLint wrap = gpu.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (gpu.smooth) {
        // Reached when a texture uploaded without smoothing is switched to it. The levels are
        // built on the GPU from level 0, as the CPU pixels may be gone by then.
        if (!gpu.mipmapped) {
            glGenerateMipmap(GL_TEXTURE_2D);
            gpu.mipmapped = true;
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
}

unsigned int GlResourceCache::White() {
    // Made on first use and then shared by all requests without a usable texture; the destructor
    // frees it, Sweep() does not.
    if (white_ == 0) {
        const std::uint8_t pixel[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return white_;
}

// Frees the entries whose mesh or texture no longer exists elsewhere. The GL objects go before the
// erase, because the entry holds their only handles, and erase() returns the next iterator, so the
// loop advances by itself only when it keeps an entry.
void GlResourceCache::Sweep() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            FreeMesh(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
