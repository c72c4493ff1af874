#pragma once
// Draws the meshes of the loaded scenes through one camera (renderer-internal):
// culls them against the view, batches equal mesh + material pairs into
// instanced draws, lights them with the sun, the ambient term and up to eight
// lamps, fogs them, and adds blob shadows. Lamps that do not shade the frame
// (beyond the limit, or every lamp when light is worked out per vertex) and say
// where their ground is lay their light on it instead (Light::GroundDrop,
// GroundPath): soft additive pools and beam strips.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/FrameObjects.h"
#include "platform/render/GlProgram.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine {

class Camera;
class GlResourceCache;
class MeshRenderer;
class RenderSettings;
class SkyPass;

/// Counts of the last frame, for benchmarks and the stats read-out.
struct RenderCounts {
    int drawCalls = 0;
    int instances = 0;
    int culled = 0;
};

class ScenePass {
public:
    ScenePass();
    ~ScenePass();
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;

    /// What a quality level leaves out to draw faster.
    struct Limits {
        int maxLamps = 8;            ///< point and spot lights shading a frame (at most the shader's 8)
        float drawDistance = 0.0f;   ///< metres; meshes wholly beyond it are not drawn (0: no limit)
        bool blobShadows = true;
        /// Light (sun, ambient and lamps) worked out at the corners of each
        /// triangle, not each pixel. The corners of large ground triangles see
        /// little of a lamp, so every lamp with a ground lays its light on it too.
        bool perVertexLight = false;
    };
    /// The share of a lamp's light a pool or beam strip lays on the ground (the
    /// lamp's light times a ground's colour, for the darker grounds of the night).
    static constexpr float kGroundLightStrength = 0.5f;

    bool Init(bool gles, std::string* error);
    void SetLimits(const Limits& limits) { limits_ = limits; }
    const Limits& GetLimits() const { return limits_; }
    /// Draws `camera`'s view into the current viewport of `viewportSize` pixels
    /// (sky first when the camera clears to the sky).
    void Draw(const Camera& camera, const RenderSettings& settings, const FrameObjects& objects,
              const Vec2& viewportSize, GlResourceCache& cache, SkyPass& sky, RenderCounts& counts);

private:
    Limits limits_;
    struct Instance {
        float model[16];
        float colour[4];
    };
    struct Batch {
        MeshPtr mesh;
        MaterialPtr material;
        std::vector<Instance> instances;
        size_t firstInstance = 0;  ///< in the frame's instance buffer
    };
    struct BatchKey {
        const Mesh* mesh;
        const Material* material;
        bool operator==(const BatchKey& o) const { return mesh == o.mesh && material == o.material; }
    };
    struct BatchKeyHash {
        size_t operator()(const BatchKey& k) const;
    };

    /// `pixelsPerMetre`: how many pixels tall one metre at one metre's distance
    /// shows (viewport height over twice the tangent of half the field of view).
    void Gather(const FrameObjects& objects, const Mat4& viewProjection, const Vec3& cameraPosition,
                float pixelsPerMetre, RenderCounts& counts);
    /// False when a sphere lies wholly beyond the draw distance.
    bool WithinDrawDistance(const Vec3& cameraPosition, const Vec3& centre, float radius) const;
    void AddInstance(const MeshPtr& mesh, const MaterialPtr& material, const Mat4& model, const Vec4& colour);
    void AddBlobShadow(const MeshRenderer& renderer, float strength);
    /// The light that lamps which do not shade this frame lay on their ground.
    void AddGroundLights(const FrameObjects& objects, const Vec3& cameraPosition);
    void AddPool(const Light& lamp, const Vec3& cameraPosition);
    void AddBeam(const Light& lamp, const Vec3& cameraPosition);
    /// A quad's sphere is within the draw distance and the view.
    bool Visible(const Vec3& cameraPosition, const Vec3& centre, float radius) const;
    /// The lamps that shade this frame, nearest first (by the edge of their reach), within the limits.
    void ChooseLamps(const FrameObjects& objects, const Vec3& cameraPosition);
    void SetLights(const FrameObjects& objects, const RenderSettings& settings, Vec3& sunDirection, Vec3& sunColour);
    void DrawBatch(const Batch& batch, GlResourceCache& cache, RenderCounts& counts);

    /// The mesh shader and where its uniforms are (-1: not in this one).
    struct Program {
        GlProgram gl;
        int uViewProjection = -1, uMaterialColour = -1, uTexture = -1, uLit = -1, uTextured = -1, uFog = -1,
            uBlob = -1, uEmissive = -1, uCameraPosition = -1, uAmbientSky = -1, uAmbientGround = -1,
            uSunDirection = -1, uSunColour = -1, uLightCount = -1, uLightPosition = -1, uLightDirection = -1,
            uLightColour = -1, uFogColour = -1, uFogRange = -1, uAdditive = -1;
        bool Build(bool gles, const char* vertex, const char* fragment, std::string* error);
    };
    Program perPixel_;   ///< lamps, light and fog worked out for every pixel
    Program perVertex_;  ///< sun and ambient light at the corners, fog by depth: the Low quality's
    Program* p_ = &perPixel_;
    std::vector<const Light*> lamps_;  ///< this frame's lamps (ChooseLamps)
    unsigned int instanceBuffer_ = 0;
    std::unordered_map<BatchKey, Batch, BatchKeyHash> batches_;
    std::vector<Batch*> opaque_;
    std::vector<Batch*> transparent_;
    std::vector<Instance> frameInstances_;
    std::vector<Vec4> planes_;
    MeshPtr shadowMesh_;
    MaterialPtr shadowMaterial_;
    MeshPtr poolMesh_;          ///< a disc: a pool's corners would be drawn for nothing
    MaterialPtr poolMaterial_;  ///< a point lamp's light on its ground
    MaterialPtr beamMaterial_;  ///< a spot lamp's light along its ground path

};

}  // namespace engine
