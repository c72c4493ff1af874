/*
 * Holds the GLSL text of the mesh, sky, stretch and UI programs. The two mesh programs are joined
 * at start-up from shared pieces for the vertex inputs, the lamps and the blob shapes, so a change
 * to a piece reaches each program that includes it. One mesh pair carries position and normal to
 * the fragment stage and lights each pixel there; the other lights each vertex and hands on the
 * finished light. The sky and stretch shaders make their own triangle from gl_VertexID and read no
 * vertex attributes.
 */
#include "platform/render/ShaderSources.h"

#include <string>

namespace engine::shaders {

namespace {

// What both mesh vertex shaders read: the vertex's attributes and its copy's
// model matrix and colour (the slots GlResourceCache fills).
const char* const kMeshVertexInputs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColour;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aInstanceColour;

mat4 InstanceModel() { return mat4(aModel0, aModel1, aModel2, aModel3); }

// The normal in the world. Inverse-transpose of a rotation-and-scale matrix:
// divide by the squared scales.
vec3 InstanceNormal(mat4 model) {
    vec3 scale2 = vec3(dot(aModel0.xyz, aModel0.xyz), dot(aModel1.xyz, aModel1.xyz), dot(aModel2.xyz, aModel2.xyz));
    return mat3(model) * (aNormal / max(scale2, vec3(1e-10)));
}
)";

// The lamps' light on a surface of normal `n` at world point `p`: point lamps
// fade over their range, spot lamps also towards the edge of their cone.
const char* const kLampsSource = R"(
uniform int uLightCount;
uniform vec4 uLightPosition[8];   // xyz, w: 1 point, 2 spot
uniform vec4 uLightDirection[8];  // xyz travel direction, w: cos of the outer half-angle
uniform vec4 uLightColour[8];     // rgb times intensity, w: range

vec3 Lamps(vec3 n, vec3 p) {
    vec3 sum = vec3(0.0);
    for (int i = 0; i < 8; ++i) {
        if (i >= uLightCount) break;
        vec3 toLight = uLightPosition[i].xyz - p;
        float d = length(toLight);
        float range = uLightColour[i].w;
        if (d >= range) continue;
        vec3 l = toLight / max(d, 1e-4);
        float x = d / range;
        float fade = (1.0 - x * x);
        fade *= fade;
        if (uLightPosition[i].w > 1.5) {
            float cosOuter = uLightDirection[i].w;
            float c = dot(-l, uLightDirection[i].xyz);
            fade *= smoothstep(cosOuter, mix(cosOuter, 1.0, 0.35), c);
        }
        sum += uLightColour[i].rgb * fade * (0.25 + 0.75 * max(dot(n, l), 0.0));
    }
    return sum;
}
)";

// The share of a flat quad's alpha kept by uBlob: 1 a blob shadow's soft disc,
// 2 a lamp's pool of light (fading as its light does), 3 a strip of a beam
// (soft at its sides, fading to its ends so that overlapping strips blend).
const char* const kBlobSource = R"(
uniform int uBlob;
float Blob(vec2 uv) {
    vec2 q = uv * 2.0 - 1.0;
    if (uBlob == 1) return 1.0 - smoothstep(0.55, 1.0, length(q));
    if (uBlob == 2) {
        float f = max(1.0 - dot(q, q), 0.0);
        return f * f;
    }
    if (uBlob == 3) return (1.0 - smoothstep(0.3, 1.0, abs(q.x))) * (1.0 - abs(q.y));
    return 1.0;
}
)";

// World position and normal go on to the fragment shader, which needs them for lamps and fog. The
// normal leaves here at whatever length the scaling gives it. With a scale of 2 along x, the
// normal (1, 1, 0) is divided to (0.25, 1, 0) and then scaled to (0.5, 1, 0), which stays at right
// angles to the stretched surface direction (2, -1, 0).
const std::string kMeshVertexSource = std::string(kMeshVertexInputs) + R"(

uniform mat4 uViewProjection;
uniform vec4 uMaterialColour;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColour;

void main() {
    mat4 model = InstanceModel();
    vec4 world = model * vec4(aPosition, 1.0);
    vNormal = InstanceNormal(model);
    vWorldPosition = world.xyz;
    vUv = aUv;
    vColour = aColour * aInstanceColour * uMaterialColour;
    gl_Position = uViewProjection * world;
}
)";

}  // namespace

// Borrows the string's buffer, so the string must be defined earlier in this file and never
// change. Both are set up during static initialisation; static initialisers in other source files
// can't count on the pointer being ready.
const char* const kMeshVertex = kMeshVertexSource.c_str();

namespace {
// Interpolation shortens normals, hence the normalize; back faces turn theirs round so that both
// sides are lit. Ambient light is all sky at n.y = 1, all ground at -1 and half of each at 0.
// Emissive is added after the lighting, so darkness leaves it alone, but before the fog. With a
// fog range of 50 to 250, a point 100 away gets f = 0.25. Additive light fades to black instead of
// to the fog colour, which would otherwise be added a second time over the fogged surface. An end
// not above the start turns fog off and avoids dividing by zero.
const std::string kMeshFragmentSource = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColour;

uniform sampler2D uTexture;
uniform int uTextured;
uniform int uLit;
uniform int uFog;
uniform vec3 uEmissive;
uniform vec3 uCameraPosition;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uSunDirection;   // the way the sunlight travels
uniform vec3 uSunColour;      // colour times intensity; black without a sun
uniform int uAdditive;            // 1: light laid on a surface (fog fades it out)
uniform vec3 uFogColour;
uniform vec2 uFogRange;           // start, end (metres)

layout(location = 0) out vec4 fragColour;
)" + std::string(kLampsSource) + std::string(kBlobSource) + R"(
void main() {
    vec4 base = vColour;
    if (uTextured == 1) base *= texture(uTexture, vUv);
    base.a *= Blob(vUv);
    vec3 colour = base.rgb;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float sun = max(dot(n, -uSunDirection), 0.0);
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        colour *= ambient + uSunColour * sun + Lamps(n, vWorldPosition);
    }
    colour += uEmissive;
    if (uFog == 1 && uFogRange.y > uFogRange.x) {
        float d = length(vWorldPosition - uCameraPosition);
        float f = clamp((d - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
        colour = uAdditive == 1 ? colour * (1.0 - f) : mix(colour, uFogColour, f);
    }
    fragColour = vec4(colour, base.a);
}
)";
}  // namespace

const char* const kMeshFragment = kMeshFragmentSource.c_str();

namespace {
// An unlit mesh gets vLight = 1, so the fragment shader can multiply by it without a test. Lamps
// add to vLight for as many as uLightCount says: at half its range a lamp keeps (1 - 0.25)
// squared, about 0.56 of its light, and a surface turned away from it still takes a quarter of
// that. A spot with cosOuter 0.8 reaches full strength at 0.87. Facing is unknown in a vertex
// shader, so both sides share the light of the mesh's own normal.
const std::string kMeshVertexLitSource = std::string(kMeshVertexInputs) + R"(

uniform mat4 uViewProjection;
uniform vec4 uMaterialColour;
uniform int uLit;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uSunDirection;
uniform vec3 uSunColour;

out vec2 vUv;
out vec4 vColour;
out vec3 vLight;
out float vDepth;  // distance in front of the camera (affine across a triangle: exact per pixel)
)" + std::string(kLampsSource) + R"(
void main() {
    mat4 model = InstanceModel();
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 n = normalize(InstanceNormal(model));
    vLight = vec3(1.0);
    if (uLit == 1) {
        vLight = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) + uSunColour * max(dot(n, -uSunDirection), 0.0) +
                 Lamps(n, world.xyz);
    }
    vUv = aUv;
    vColour = aColour * aInstanceColour * uMaterialColour;
    gl_Position = uViewProjection * world;
    vDepth = gl_Position.w;
}
)";
}  // namespace

const char* const kMeshVertexLit = kMeshVertexLitSource.c_str();

namespace {
// Its inputs match only the outputs of kMeshVertexLit, so the two mesh pairs can't be mixed. Fog
// goes by depth, not distance: a point 4 ahead and 3 to the side counts as 4 here, but as 5 in
// kMeshFragment.
const std::string kMeshFragmentVertexLitSource = R"(
in vec2 vUv;
in vec4 vColour;
in vec3 vLight;
in float vDepth;

uniform sampler2D uTexture;
uniform int uTextured;
uniform int uFog;
uniform int uAdditive;
uniform vec3 uEmissive;
uniform vec3 uFogColour;
uniform vec2 uFogRange;

layout(location = 0) out vec4 fragColour;
)" + std::string(kBlobSource) + R"(
void main() {
    vec4 base = vColour;
    if (uTextured == 1) base *= texture(uTexture, vUv);
    base.a *= Blob(vUv);
    vec3 colour = base.rgb * vLight + uEmissive;
    if (uFog == 1 && uFogRange.y > uFogRange.x) {
        float f = clamp((vDepth - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
        colour = uAdditive == 1 ? colour * (1.0 - f) : mix(colour, uFogColour, f);
    }
    fragColour = vec4(colour, base.a);
}
)";
}  // namespace

const char* const kMeshFragmentVertexLit = kMeshFragmentVertexLitSource.c_str();

// Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3), and clipping leaves just the
// viewport. As z equals w, the depth comes out as 1, so against a buffer cleared to 1 the depth
// test must accept equal values.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
    // One triangle that covers the viewport.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane
}
)";

// Each pixel's far-plane point is taken back to the world, and the direction to it from the camera
// picks the colour. Below the horizon the ground colour is reached in full at e = -0.25. The sun
// adds a wide glow and a disc that is full within about 1.4 degrees of its centre and gone by 2.
const char* const kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;
uniform vec3 uSunColour;
uniform int uSunDisc;
layout(location = 0) out vec4 fragColour;

void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
    float e = dir.y;
    vec3 colour = e >= 0.0 ? mix(uHorizon, uTop, pow(e, 0.6)) : mix(uHorizon, uGround, pow(min(-e * 4.0, 1.0), 0.7));
    if (uSunDisc == 1) {
        float s = max(dot(dir, -uSunDirection), 0.0);
        colour += uSunColour * (0.22 * pow(s, 12.0) + 0.9 * smoothstep(0.9994, 0.9997, s));
    }
    fragColour = vec4(colour, 1.0);
}
)";

// The uv runs from 0 to 2 along the triangle's two short sides, so the visible part covers exactly
// 0 to 1.
const char* const kStretchVertex = R"(
out vec2 vUv;
void main() {
    // One triangle that covers the viewport; the picture's corners at its corners.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Alpha is forced to 1, whatever the picture's own alpha holds.
const char* const kStretchFragment = R"(
in vec2 vUv;
uniform sampler2D uPicture;
layout(location = 0) out vec4 fragColour;
void main() {
    fragColour = vec4(texture(uPicture, vUv).rgb, 1.0);
}
)";

// On a screen 800 wide, x = 400 becomes 0 and x = 800 becomes 1.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in float aTextured;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColour;
out float vTextured;
void main() {
    vUv = aUv;
    vColour = aColour;
    vTextured = aTextured;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// vTextured is a float holding 0 for plain colour, 1 for a colour picture or 2 for coverage;
// testing halfway between them tolerates small interpolation errors. Plain quads keep the white
// picture, so the vertex colour passes unchanged.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColour;
in float vTextured;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColour;
void main() {
    vec4 picture = vec4(1.0);
    if (vTextured > 1.5) {
        picture.a = texture(uTexture, vUv).r;  // a coverage picture: white, its one channel the alpha
    } else if (vTextured > 0.5) {
        picture = texture(uTexture, vUv);
    }
    fragColour = vColour * picture;
}
)";

}  // namespace engine::shaders
