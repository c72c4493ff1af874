#pragma once
// GPU copies of meshes and textures (renderer-internal), keyed by their ids and
// refreshed when their version changes. Entries whose mesh or texture is gone
// are freed by Sweep().

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace engine {

struct GpuMesh {
    unsigned int vao = 0;
    unsigned int vertexBuffer = 0;
    unsigned int indexBuffer = 0;
    int indexCount = 0;
    std::uint64_t version = 0;
    std::weak_ptr<const Mesh> source;
};

struct GpuTexture {
    unsigned int texture = 0;
    std::uint64_t version = 0;
    bool mipmapped = false;
    bool smooth = true;
    bool repeat = false;
    std::weak_ptr<const Texture> source;
};

class GlResourceCache {
public:
    /// Attribute slot of the per-instance data (model matrix in 4 slots, then the colour).
    static constexpr unsigned int kInstanceSlot = 4;

    /// With `releaseUploaded`, a texture's pixels and a mesh's arrays are freed
    /// once uploaded (see RenderOptions::releaseUploaded).
    explicit GlResourceCache(bool releaseUploaded = false) : releaseUploaded_(releaseUploaded) {}
    ~GlResourceCache();
    GlResourceCache(const GlResourceCache&) = delete;
    GlResourceCache& operator=(const GlResourceCache&) = delete;

    /// The mesh on the GPU (uploaded now if new or changed); null for an empty mesh.
    const GpuMesh* Mesh(const MeshPtr& mesh);
    /// The texture's GL name (uploaded now if new or changed); the white texture for null.
    unsigned int Texture(const TexturePtr& texture);
    /// A 1×1 white texture (plain colours share the textured shader path).
    unsigned int White();
    /// Frees the GPU copies of meshes and textures that no longer exist.
    void Sweep();

private:
    void Upload(GpuMesh& gpu, const engine::Mesh& mesh);
    void Upload(GpuTexture& gpu, const engine::Texture& texture);
    /// Wrapping and filtering as the texture asks (mipmaps made by the GPU when
    /// they were not uploaded with the pixels).
    void ApplySampling(GpuTexture& gpu, const engine::Texture& texture);

    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<std::uint64_t, GpuTexture> textures_;
    unsigned int white_ = 0;
    bool releaseUploaded_ = false;
};

}  // namespace engine
