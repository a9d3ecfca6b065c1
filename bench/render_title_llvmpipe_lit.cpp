// The title drawn by Mesa's llvmpipe as an OpenGL renderer would draw what
// the software renderer draws: a depth map from each shadow-casting spot
// light, then the frame's depths and the frame lit per fragment by every
// spot, the face texture mipmapped, shading once a pixel over a
// multisampled framebuffer, resolved and read back.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

// Renders the title with shaders written for its own lights and materials, and times whole frames
// up to the read-back. llvmpipeRenderLit first gets the shared context through llvmpipeReady, then
// builds programs, vertices, textures and framebuffers, sets the lasting uniforms, and repeats one
// frame closure. A light's matrix from spotMatrix serves both to fill its depth map and to look
// points up in it, so the two agree. The names and texture units used in the generated shader must
// match those set from C++. An Objects instance owns the GL names and clears up on every return
// after it is declared.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include "bench/render_title_llvmpipe.h"
#include "core/Matrix4.h"
#include "scene/Camera.h"

namespace {

// Counts the time of all the process's threads, so with several rasterizer threads it can run
// faster than the wall clock.
double processSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

// A column-major 4x4 matrix as GL takes it.
struct Mat {
  // The element at column c and row r is m[c * 4 + r]; the translation therefore sits in m[12],
  // m[13] and m[14].
  float m[16] = {};
  static Mat identity() {
    Mat r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
    return r;
  }
  // The right-hand matrix acts first on a column vector, so projection * view takes a point
  // through the view and then the projection.
  Mat operator*(const Mat& o) const {
    Mat r;
    for (int c = 0; c < 4; ++c)
      for (int row = 0; row < 4; ++row) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * o.m[c * 4 + k];
        r.m[c * 4 + row] = s;
      }
    return r;
  }
};

// Our row-vector matrices laid out row by row are GL's column order.
Mat fromRows(const Matrix4& a) {
  // A row-vector matrix keeps its translation in row 3, so a.m[3][0] lands in m[12], where GL
  // looks for the x translation. No transposition is needed, only the narrowing to float.
  Mat r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i * 4 + j] = static_cast<float>(a.m[i][j]);
  return r;
}

struct V3 {
  double x, y, z;
};
V3 sub(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double dot3(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 cross3(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
V3 unit3(V3 a) {
  const double l = std::sqrt(dot3(a, a));
  // A zero vector comes back as it is instead of being divided by zero.
  return l > 0 ? V3{a.x / l, a.y / l, a.z / l} : a;
}

// The light's view along -towards from its position, then a perspective of
// the map's field of view over the depths the title spans.
Mat spotMatrix(const TitleSpot& spot, const std::vector<float>& positions) {
  const V3 eye{spot.position[0], spot.position[1], spot.position[2]};
  const V3 back = unit3({spot.towards[0], spot.towards[1], spot.towards[2]});  // the view's +z
  // The helper axis must not be nearly parallel to `back`, or the cross product would shrink
  // towards zero. For a light straight overhead, `back` is (0, 1, 0), so x is taken, giving side
  // (0, 0, 1) and up (1, 0, 0).
  const V3 up0 = std::fabs(back.y) < 0.9 ? V3{0, 1, 0} : V3{1, 0, 0};
  const V3 side = unit3(cross3(up0, back)), up = cross3(back, side);
  Mat view = Mat::identity();
  const V3 axes[3] = {side, up, back};
  for (int r = 0; r < 3; ++r) {
    // The axes form the rows of the rotation, and each row ends in minus the eye's distance along
    // that axis, which moves the light to the origin.
    view.m[0 * 4 + r] = static_cast<float>(axes[r].x);
    view.m[1 * 4 + r] = static_cast<float>(axes[r].y);
    view.m[2 * 4 + r] = static_cast<float>(axes[r].z);
    view.m[3 * 4 + r] = static_cast<float>(-dot3(axes[r], eye));
  }
  double nearest = 1e300, farthest = 0;
  for (size_t i = 0; i + 2 < positions.size(); i += 3) {
    // Depth in front of the light. A corner behind it comes out negative, which the limits below
    // absorb.
    const double d = -dot3(sub({positions[i], positions[i + 1], positions[i + 2]}, eye), back);
    nearest = std::min(nearest, d);
    farthest = std::max(farthest, d);
  }
  // The range is widened by 5% at each end so the outermost corners are not clipped. A title
  // between depths 4 and 10 gives 3.8 to 10.5. The floor keeps the far plane positive even when no
  // corner lies in front of the light.
  farthest = std::max(farthest * 1.05, 1e-3);
  // The near plane stays positive, at no less than a ten-thousandth of the far one, and below it,
  // so the divisions by nearest - farthest never meet zero.
  nearest = std::clamp(nearest * 0.95, farthest * 1e-4, farthest * 0.99);
  // The limits keep the tangent away from zero and from its pole at a half angle of 90 degrees. An
  // outerDegrees of 30 makes a field of 60 degrees and f about 1.732.
  const double fov = std::clamp(2 * spot.outerDegrees, 1e-3, 179.0) * M_PI / 180;
  const double f = 1 / std::tan(fov / 2);
  Mat projection;
  projection.m[0] = projection.m[5] = static_cast<float>(f);
  // Takes the near plane to -1 and the far one to 1 after the division by w. With 3.8 and 10.5,
  // the two terms are about -2.134 and -11.91; at z = -3.8 they add up to -3.8, and w is 3.8.
  projection.m[10] = static_cast<float>((farthest + nearest) / (nearest - farthest));
  // Makes w the depth in front of the light, which the shader's lookup tests to leave out points
  // behind it.
  projection.m[11] = -1;
  projection.m[14] = static_cast<float>(2 * farthest * nearest / (nearest - farthest));
  return projection * view;
}

// The lookup's weights as the software renderer's map makes them, row after
// row, summing to 1; *rawSum gets what they summed to before.
std::vector<float> kernelWeights(int softness, int* size, double* rawSum = nullptr) {
  // The size is always odd, so there is a centre cell: softness 6 gives 11 cells, and softness 1
  // or less gives a single one.
  const int k = 2 * std::max(1, softness) - 1;
  *size = k;
  std::vector<float> w(static_cast<size_t>(k) * k);
  // Spaces the cells evenly from -1 to 1. For 11 cells the step is 0.2, so cell 0 lies at -1, cell
  // 5 at 0 and cell 10 at 1. A single cell has no spacing and is put at 0.
  const float step = k > 1 ? 1.0f / static_cast<float>(k / 2) : 0.0f;
  double sum = 0;
  for (int r = 0; r < k; ++r)
    for (int c = 0; c < k; ++c) {
      const double u = k > 1 ? c * step - 1.0 : 0.0, v = k > 1 ? r * step - 1.0 : 0.0;
      // The weight falls off with the squared distance from the centre: 1 there, 0.25 in the
      // middle of an edge and 0.0625 in a corner. A kernel of 3 x 3 thus sums to 2.25 before
      // scaling.
      w[static_cast<size_t>(r) * k + c] = static_cast<float>(std::pow(2.0, -2.0 * (u * u + v * v)));
      sum += w[static_cast<size_t>(r) * k + c];
    }
  for (float& x : w) x = static_cast<float>(x / sum);
  if (rawSum) *rawSum = sum;
  return w;
}

// Depths alone, from a light.
const char* kDepthVertex = R"(#version 330
layout(location = 0) in vec3 position;
uniform mat4 matrix;
void main() { gl_Position = matrix * vec4(position, 1.0); }
)";
// The body is empty because the depth is written without the shader's help and the map's
// framebuffer has no colour to fill.
const char* kDepthFragment = R"(#version 330
void main() {}
)";

// Positions arrive in world space and are passed on unchanged for the lighting. The material index
// travels as a float attribute; adding 0.5 before the truncation guards against landing one too
// low. It is flat because integers cannot be interpolated. The locations 0 to 3 are those the
// vertex array is set up with.
const char* kFrameVertex = R"(#version 330
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
layout(location = 3) in float material;
uniform mat4 viewProjection;
out vec3 worldPosition;
out vec3 worldNormal;
out vec2 texCoord;
flat out int materialIndex;
void main() {
  worldPosition = position;
  worldNormal = normal;
  texCoord = uv;
  materialIndex = int(material + 0.5);
  gl_Position = viewProjection * vec4(position, 1.0);
}
)";

// Nine significant digits are enough to restore a float exactly. A whole number gets a decimal
// point, 512 becoming 512.0, so that GLSL reads a floating-point literal.
std::string number(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.9g", v);
  std::string s = text;
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

// The frame's fragment shader: the renderer's lighting of every spot, each
// light's block written out with its own sampler.
std::string frameFragment(const TitleTriangles& t, const std::vector<bool>& shadowed, int mapSize) {
  const int lights = static_cast<int>(t.spots.size());
  // GLSL allows no array of length zero, so a title without materials still declares one element.
  const int materials = std::max<int>(1, static_cast<int>(t.materials.size()));
  std::string s = "#version 330\n";
  s += "in vec3 worldPosition;\nin vec3 worldNormal;\nin vec2 texCoord;\nflat in int materialIndex;\n";
  s += "uniform vec3 eye;\nuniform vec3 ambient;\nuniform sampler2D faceTexture;\n";
  const std::string n = std::to_string(materials);
  s += "uniform vec3 diffuseOf[" + n + "];\nuniform float exponentOf[" + n + "];\nuniform float strengthOf[" + n +
       "];\nuniform int specularOf[" + n + "];\nuniform int texturedOf[" + n + "];\n";
  s += "out vec4 colour;\n";
  for (int i = 0; i < lights; ++i) {
    const std::string k = std::to_string(i);
    s += "uniform vec3 lightPosition" + k + ", lightTowards" + k + ", lightColour" + k + ";\n";
    s += "uniform float lightInner" + k + ", lightOuter" + k + ", lightIntensity" + k + ";\n";
    // A light without shadows gets neither matrix, sampler nor lookup function; main then writes a
    // constant 1.0 in place of the call.
    if (!shadowed[static_cast<size_t>(i)]) continue;
    int size = 0;
    double sum = 0;
    const std::vector<float> w = kernelWeights(t.spots[static_cast<size_t>(i)].softness, &size, &sum);
    const int h = size / 2;
    s += "uniform mat4 lightMatrix" + k + ";\nuniform sampler2DShadow depth" + k + ";\n";
    s += "float shadow" + k + "(vec3 p) {\n";
    // A point behind the light or outside its map has no stored depth to compare with and counts
    // as lit.
    s += "  vec4 q = lightMatrix" + k + " * vec4(p, 1.0);\n  if (q.w <= 0.0) return 1.0;\n";
    s += "  vec3 c = q.xyz / q.w * 0.5 + 0.5;\n";
    s += "  if (any(lessThan(c.xy, vec2(0.0))) || any(greaterThanEqual(c.xy, vec2(1.0)))) return 1.0;\n";
    // The reference is drawn slightly towards the light, so a surface whose stored depth differs
    // only by rounding passes the comparison.
    s += "  float ref = c.z - 1.0e-5;\n";
    // Every cell of the kernel compared once, by its own weight, as the
    // renderer's lookup weighs it: written out tap by tap where the offsets
    // fit a texel offset, else a loop that weighs each cell as the kernel
    // does (a softness that wide is no title's).
    s += "  float f = 0.0;\n";
    // GL guarantees texel offsets from -8 to 7, so a reach of 7 fits on both sides. Softness 8 is
    // the last to be written out, with 15 x 15 taps; softness 9 reaches 8 cells and takes the
    // loop.
    if (h <= 7) {
      for (int y = -h; y <= h; ++y)
        for (int x = -h; x <= h; ++x)
          s += "  f += " + number(w[static_cast<size_t>(y + h) * size + (x + h)]) + " * textureLodOffset(depth" + k +
               ", vec3(c.xy, ref), 0.0, ivec2(" + std::to_string(x) + ", " + std::to_string(y) + "));\n";
    } else {
      s += "  for (int y = -" + std::to_string(h) + "; y <= " + std::to_string(h) + "; ++y)\n";
      s += "    for (int x = -" + std::to_string(h) + "; x <= " + std::to_string(h) + "; ++x) {\n";
      // The cell's offset over the half width gives the same -1 to 1 range as kernelWeights, and
      // dividing by the raw sum makes these weights total 1 as well.
      s += "      vec2 uv = vec2(x, y) / " + number(h) + ";\n";
      s += "      f += exp2(-2.0 * dot(uv, uv)) / " + number(sum) + " * textureLod(depth" + k +
           ", vec3(c.xy + vec2(x, y) / " + number(mapSize) + ", ref), 0.0);\n    }\n";
    }
    // `f` is the lit share of the kernel's weight, and darkness says how much a full shadow takes
    // away. At 0.8, a point fully in shadow keeps 0.2 of the light, one half in shadow 0.6.
    s += "  return 1.0 - (1.0 - f) * " + number(t.spots[static_cast<size_t>(i)].darkness) + ";\n}\n";
  }
  // The texture coordinate's derivatives are taken before the branch on the material, because
  // implicit ones are undefined inside control flow that differs between neighbouring pixels.
  // Normals of back faces are turned round, which depends on the winding chosen with glFrontFace.
  s += R"(void main() {
  int m = materialIndex;
  vec3 n = normalize(worldNormal);
  if (!gl_FrontFacing) n = -n;
  vec2 du = dFdx(texCoord), dv = dFdy(texCoord);
  vec3 base = diffuseOf[m];
  if (texturedOf[m] != 0) base = textureGrad(faceTexture, texCoord, du, dv).rgb;
  vec3 view = normalize(eye - worldPosition);
  vec3 diffuse = vec3(0.0), specular = vec3(0.0);
)";
  for (int i = 0; i < lights; ++i) {
    const std::string k = std::to_string(i);
    s += "  {\n    vec3 away = worldPosition - lightPosition" + k + ";\n    float len = length(away);\n";
    // `lightTowards` points back to the light and `away` leaves it, hence the minus sign: c is the
    // cosine of the angle off the spot's axis, 1 in the middle of the beam.
    s += "    away = len > 0.0 ? away / len : vec3(0.0);\n    float c = -dot(lightTowards" + k + ", away);\n";
    s += "    if (c >= lightOuter" + k + ") {\n      float k = lightIntensity" + k + ";\n";
    // Between the two cones the light fades smoothly. With inner 0.9, outer 0.8 and c = 0.85, t is
    // 0.5 and the factor 0.75 - 0.25 = 0.5. Equal cones never reach the division, since c cannot
    // then be below the inner and at or above the outer.
    s += "      if (c < lightInner" + k + ") {\n        float t = 1.0 - (c - lightInner" + k + ") / (lightOuter" + k +
         " - lightInner" + k + ");\n        k *= 3.0 * t * t - 2.0 * t * t * t;\n      }\n";
    s += std::string("      float s = ") +
         (shadowed[static_cast<size_t>(i)] ? "shadow" + k + "(worldPosition)" : "1.0") + ";\n";
    s += "      diffuse += base * lightColour" + k + " * (max(dot(n, -away) * k, 0.0) * s);\n";
    // The half vector uses the spot's axis for the light's direction, not the direction from the
    // point to the light.
    s += "      if (specularOf[m] != 0) {\n        float h = dot(normalize(view + lightTowards" + k + "), n);\n";
    // The highlight is h / (e - e * h + h), which is 1 at h = 1 and falls faster for larger
    // exponents. At e = 50 and h = 0.9 it is 0.9 / 5.9, about 0.15.
    s += "        float e = exponentOf[m], d = e - e * h + h;\n";
    s += "        if (h > 0.0 && d > 0.0) specular += lightColour" + k + " * (h / d * k * s * strengthOf[m]);\n";
    s += "      }\n    }\n  }\n";
  }
  // Ambient light is added once, outside the lights' blocks. Alpha is 1 wherever a triangle is
  // drawn, against a background cleared to 0.
  s += "  colour = vec4(min(ambient * base + diffuse + specular, vec3(1.0)), 1.0);\n}\n";
  return s;
}

// Returns 0 on failure, with the driver's log in *error and the shader already deleted, so the
// caller has nothing to free.
GLuint compile(GLenum type, const std::string& source, std::string* error) {
  const GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    *error = std::string("a shader did not compile: ") + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Returns a linked program the caller owns, or 0 with the reason in *error. The vertex shader is
// released by hand when the fragment shader fails.
GLuint program(const std::string& vertex, const std::string& fragment, std::string* error) {
  const GLuint v = compile(GL_VERTEX_SHADER, vertex, error);
  if (!v) return 0;
  const GLuint f = compile(GL_FRAGMENT_SHADER, fragment, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  const GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Deleting an attached shader only marks it; GL frees it once the program that holds it goes.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    *error = std::string("a program did not link: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// The offered sample count nearest `wanted` (the larger of two as near); 0
// when llvmpipe offers no multisampling of the colour format.
int nearestSamples(int wanted) {
  GLint count = 0;
  glGetInternalformativ(GL_RENDERBUFFER, GL_RGBA8, GL_NUM_SAMPLE_COUNTS, 1, &count);
  // With no counts on offer there is nothing to list, and 0 makes the storage calls fall back to a
  // single sample.
  if (count < 1) return 0;
  std::vector<GLint> offered(static_cast<size_t>(count));
  glGetInternalformativ(GL_RENDERBUFFER, GL_RGBA8, GL_SAMPLES, count, offered.data());
  GLint largest = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &largest);
  int best = 0;
  for (GLint s : offered) {
    if (s > largest || s < 1) continue;
    // With 4 and 8 offered and 6 wanted, both are 2 away and 8 wins. If 4 is the only count, it is
    // returned even when 16 was wanted.
    if (best == 0 || std::abs(s - wanted) < std::abs(best - wanted) ||
        (std::abs(s - wanted) == std::abs(best - wanted) && s > best))
      best = s;
  }
  return best;
}

// Every GL object the lit path makes, gone with it, and the state it set
// back as the flat path expects it: the context is shared, and a program or
// winding left bound would draw the flat triangles another way.
struct Objects {
  std::vector<GLuint> programs, buffers, arrays, textures, framebuffers, renderbuffers;
  // Needs the context still current, which holds because the shared context outlives any call that
  // declares an Objects.
  ~Objects() {
    glUseProgram(0);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    for (GLenum unit = 0; unit < 8; ++unit) {
      glActiveTexture(GL_TEXTURE0 + unit);
      glBindTexture(GL_TEXTURE_2D, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_LESS);
    glDisable(GL_DEPTH_TEST);
    for (GLuint p : programs) glDeleteProgram(p);
    if (!buffers.empty()) glDeleteBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
    if (!arrays.empty()) glDeleteVertexArrays(static_cast<GLsizei>(arrays.size()), arrays.data());
    if (!textures.empty()) glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
    if (!framebuffers.empty()) glDeleteFramebuffers(static_cast<GLsizei>(framebuffers.size()), framebuffers.data());
    if (!renderbuffers.empty()) glDeleteRenderbuffers(static_cast<GLsizei>(renderbuffers.size()), renderbuffers.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  // The name is recorded as soon as it is generated, so a return at any later point still deletes
  // it. `gen` is one of the glGen functions that share this signature.
  GLuint made(std::vector<GLuint>& list, void (*gen)(GLsizei, GLuint*)) {
    GLuint id = 0;
    gen(1, &id);
    list.push_back(id);
    return id;
  }
};

// glUniform calls act on the program in use, so `p` must already be current. A name the shader
// compiler dropped as unused gives location -1, which GL ignores without an error.
void setVec3(GLuint p, const std::string& name, const float* v) {
  glUniform3fv(glGetUniformLocation(p, name.c_str()), 1, v);
}
void setFloat(GLuint p, const std::string& name, float v) { glUniform1f(glGetUniformLocation(p, name.c_str()), v); }
void setInt(GLuint p, const std::string& name, int v) { glUniform1i(glGetUniformLocation(p, name.c_str()), v); }
void setMat(GLuint p, const std::string& name, const Mat& m) {
  // Mat is already column-major, so GL is told not to transpose.
  glUniformMatrix4fv(glGetUniformLocation(p, name.c_str()), 1, GL_FALSE, m.m);
}

}  // namespace

LlvmpipeLitResult llvmpipeRenderLit(const TitleTriangles& t, int width, int height, int samples, int frames,
                                    int threads, bool shadows) {
  LlvmpipeLitResult result;
  // This comes before any GL call here, since it is what makes the context and leaves the reason
  // in `why`.
  if (!llvmpipeReady(threads, &result.why)) return result;
  if (!t.camera) {
    result.why = "the scene has no camera";
    return result;
  }
  const size_t count = t.count();
  // Each triangle needs nine normal components, six texture coordinates and one material index;
  // the loops below index by these sizes without further tests. The indices in `materialOf` must
  // also lie within `materials`.
  if (count == 0 || t.normals.size() != count * 9 || t.uvs.size() != count * 6 || t.materialOf.size() != count) {
    result.why = "the triangles carry no lighting";
    return result;
  }
  const int mapSize = std::clamp(t.shadowMapSize, 1, 8192);
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  if (mapSize > largest || width > largest || height > largest) {
    result.why = "a map or frame is larger than llvmpipe's";
    return result;
  }
  // Declared once the context is known to work and before the first GL object is made, so each
  // return below cleans up.
  Objects gl;
  std::vector<bool> shadowed;
  bool anyShadow = false;
  for (const TitleSpot& spot : t.spots) {
    shadowed.push_back(shadows && spot.shadows);
    anyShadow = anyShadow || shadowed.back();
  }
  bool textured = false;
  for (const TitleMaterial& m : t.materials) textured = textured || m.textured;
  // The texture is used only when its bytes match its dimensions. Otherwise the textured materials
  // fall back to their diffuse colour through `texturedOf`.
  textured = textured && t.textureWidth > 0 && t.textureHeight > 0 &&
             t.texture.size() == static_cast<size_t>(t.textureWidth) * t.textureHeight * 4;
  result.shadows = anyShadow;
  result.textured = textured;

  std::string error;
  const GLuint frameProgram = program(kFrameVertex, frameFragment(t, shadowed, mapSize), &error);
  const GLuint depthProgram = program(kDepthVertex, kDepthFragment, &error);
  for (GLuint p : {frameProgram, depthProgram})
    if (p) gl.programs.push_back(p);
  if (gl.programs.size() != 2) {
    result.why = error;
    return result;
  }

  // The corners with what the frame shades them by; a textured material's
  // coordinates taken into the texture's cells as the renderer's lookup
  // takes them (its domain's ends on the first and last cells' centres).
  std::vector<float> corners;
  // Nine floats a corner: position, normal, texture coordinate and material index.
  corners.reserve(count * 3 * 9);
  int agree = 0;
  for (size_t i = 0; i < count; ++i) {
    const TitleMaterial& m = t.materials[static_cast<size_t>(t.materialOf[i])];
    const float* p = &t.positions[9 * i];
    const V3 a{p[0], p[1], p[2]}, b{p[3], p[4], p[5]}, c{p[6], p[7], p[8]};
    const V3 n{t.normals[9 * i], t.normals[9 * i + 1], t.normals[9 * i + 2]};
    // Each triangle votes on whether its corner order agrees with its first normal. Seven in
    // agreement and three against leave 4, so counter-clockwise is taken as the front.
    agree += dot3(cross3(sub(b, a), sub(c, a)), n) >= 0 ? 1 : -1;
    for (int k = 0; k < 3; ++k) {
      for (int j = 0; j < 3; ++j) corners.push_back(p[3 * k + j]);
      for (int j = 0; j < 3; ++j) corners.push_back(t.normals[9 * i + 3 * k + j]);
      float u = t.uvs[6 * i + 2 * k], v = t.uvs[6 * i + 2 * k + 1];
      if (m.textured && textured) {
        const float spanU = m.domain[2] - m.domain[0], spanV = m.domain[3] - m.domain[1];
        const float w = static_cast<float>(t.textureWidth), h = static_cast<float>(t.textureHeight);
        // For a texture 256 cells wide, the domain's lower end maps to 0.5 / 256 and its upper end
        // to 255.5 / 256. A domain of no width takes the middle instead of dividing by zero.
        u = spanU != 0 ? ((u - m.domain[0]) / spanU * (w - 1) + 0.5f) / w : 0.5f;
        v = spanV != 0 ? ((v - m.domain[1]) / spanV * (h - 1) + 0.5f) / h : 0.5f;
      }
      corners.push_back(u);
      corners.push_back(v);
      corners.push_back(static_cast<float>(t.materialOf[i]));
    }
  }
  // The winding that faces the way the normals do is the front.
  glFrontFace(agree >= 0 ? GL_CCW : GL_CW);
  const GLuint vertexArray = gl.made(gl.arrays, glGenVertexArrays);
  glBindVertexArray(vertexArray);
  const GLuint buffer = gl.made(gl.buffers, glGenBuffers);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(float)), corners.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = 9 * sizeof(float);
  // Counted in floats within a corner; as bytes the attributes start at 0, 12, 24 and 32 of a
  // 36-byte stride.
  const int sizes[4] = {3, 3, 2, 1}, offsets[4] = {0, 3, 6, 8};
  for (int a = 0; a < 4; ++a) {
    glEnableVertexAttribArray(static_cast<GLuint>(a));
    glVertexAttribPointer(static_cast<GLuint>(a), sizes[a], GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(static_cast<size_t>(offsets[a]) * sizeof(float)));
  }

  // The face texture with its mipmaps, made once as an upload is.
  const GLuint faceTexture = gl.made(gl.textures, glGenTextures);
  glBindTexture(GL_TEXTURE_2D, faceTexture);
  if (textured) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.textureWidth, t.textureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 t.texture.data());
    glGenerateMipmap(GL_TEXTURE_2D);
  } else {
    // A single white texel keeps the shader's sampler backed by a complete texture when the title
    // has none.
    const unsigned char white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  }
  // The white texel has no mipmaps, and a mipmapping filter would ask for levels that a texture
  // must have to be complete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, textured ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  // Each shadow-casting light's depths, compared with a point's one cell a
  // tap.
  const auto complete = [] { return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE; };
  // One entry per spot, so the index is the light's own; a light without shadows keeps its zero
  // names.
  struct Map {
    GLuint depth = 0, target = 0;
    Mat matrix;
  };
  std::vector<Map> maps(t.spots.size());
  for (size_t i = 0; i < t.spots.size(); ++i) {
    if (!shadowed[i]) continue;
    Map& m = maps[i];
    m.matrix = spotMatrix(t.spots[i], t.positions);
    m.depth = gl.made(gl.textures, glGenTextures);
    glBindTexture(GL_TEXTURE_2D, m.depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, mapSize, mapSize, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A sampler2DShadow needs the comparison switched on. It yields 1 where the reference is no
    // farther than the stored depth, which means lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    m.target = gl.made(gl.framebuffers, glGenFramebuffers);
    glBindFramebuffer(GL_FRAMEBUFFER, m.target);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m.depth, 0);
    // The map has no colour attachment, so drawing to and reading from colour are turned off. This
    // setting belongs to the bound framebuffer and leaves the frame's alone.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (!complete()) {
      result.why = "a shadow map's framebuffer is incomplete";
      return result;
    }
  }

  // The frame: multisampled colour and depth, resolved into one sample a
  // pixel for the read-back.
  result.samples = nearestSamples(samples * samples);
  const GLuint colour = gl.made(gl.renderbuffers, glGenRenderbuffers),
               depth = gl.made(gl.renderbuffers, glGenRenderbuffers),
               resolved = gl.made(gl.renderbuffers, glGenRenderbuffers);
  glBindRenderbuffer(GL_RENDERBUFFER, colour);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, result.samples, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  // Colour and depth must share one sample count, or the framebuffer is incomplete.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, result.samples, GL_DEPTH_COMPONENT24, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, resolved);
  // glReadPixels cannot read a multisampled framebuffer, so a single-sampled one of the same size
  // receives the resolved colour.
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  const GLuint frameTarget = gl.made(gl.framebuffers, glGenFramebuffers);
  glBindFramebuffer(GL_FRAMEBUFFER, frameTarget);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  // The check looks at the framebuffer bound now, so its answer is kept before the resolve target
  // is bound.
  bool ok = complete();
  const GLuint resolveTarget = gl.made(gl.framebuffers, glGenFramebuffers);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveTarget);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolved);
  if (!ok || !complete()) {
    result.why = "the frame's framebuffer is incomplete";
    return result;
  }

  // The uniforms that stay.
  glUseProgram(frameProgram);
  const Matrix4 view = inverse(t.camera->worldMatrix());
  const Matrix4 projection = t.camera->renderProjectionMatrix(static_cast<double>(width) / height);
  setMat(frameProgram, "viewProjection", fromRows(projection) * fromRows(view));
  // The eye is wanted in world space because the shader takes its view direction from world
  // positions.
  const Vector3 eye = t.camera->worldMatrix().origin();
  const float eyeAt[3] = {static_cast<float>(eye.x), static_cast<float>(eye.y), static_cast<float>(eye.z)};
  setVec3(frameProgram, "eye", eyeAt);
  setVec3(frameProgram, "ambient", t.ambient);
  setInt(frameProgram, "faceTexture", 0);
  for (size_t m = 0; m < t.materials.size(); ++m) {
    const TitleMaterial& mat = t.materials[m];
    const std::string at = "[" + std::to_string(m) + "]";
    setVec3(frameProgram, "diffuseOf" + at, mat.diffuse);
    setFloat(frameProgram, "exponentOf" + at, mat.exponent);
    setFloat(frameProgram, "strengthOf" + at, mat.strength);
    setInt(frameProgram, "specularOf" + at, mat.specular ? 1 : 0);
    setInt(frameProgram, "texturedOf" + at, mat.textured && textured ? 1 : 0);
  }
  for (size_t i = 0; i < t.spots.size(); ++i) {
    const TitleSpot& spot = t.spots[i];
    const std::string k = std::to_string(i);
    setVec3(frameProgram, "lightPosition" + k, spot.position);
    setVec3(frameProgram, "lightTowards" + k, spot.towards);
    const float lit[3] = {spot.colour[0], spot.colour[1], spot.colour[2]};
    setVec3(frameProgram, "lightColour" + k, lit);
    setFloat(frameProgram, "lightInner" + k, spot.innerCos);
    setFloat(frameProgram, "lightOuter" + k, spot.outerCos);
    setFloat(frameProgram, "lightIntensity" + k, spot.intensity);
    if (!shadowed[i]) continue;
    setMat(frameProgram, "lightMatrix" + k, maps[i].matrix);
    // Unit 0 belongs to the face texture, so light i's map goes to unit 1 + i, the unit the frame
    // binds it on.
    setInt(frameProgram, "depth" + k, static_cast<int>(1 + i));
  }

  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
  const GLsizei corners3 = static_cast<GLsizei>(count * 3);
  glShadeModel(GL_SMOOTH);
  // Sets the state it depends on each time it runs, so the order of its passes matters but what
  // ran before it does not.
  const auto frame = [&] {
    glDisable(GL_BLEND);
    glBindVertexArray(vertexArray);
    glEnable(GL_DEPTH_TEST);
    glUseProgram(depthProgram);
    for (size_t i = 0; i < t.spots.size(); ++i) {
      if (!shadowed[i]) continue;
      // The depths from the light: the surfaces facing away from it, so
      // that a lit surface never shadows itself.
      glBindFramebuffer(GL_FRAMEBUFFER, maps[i].target);
      glViewport(0, 0, mapSize, mapSize);
      glDepthFunc(GL_LESS);
      glClear(GL_DEPTH_BUFFER_BIT);
      glEnable(GL_CULL_FACE);
      glCullFace(GL_FRONT);
      setMat(depthProgram, "matrix", maps[i].matrix);
      glDrawArrays(GL_TRIANGLES, 0, corners3);
      // Culling ends with the depth pass, as the frame itself draws both sides and the shader
      // turns the back faces' normals.
      glDisable(GL_CULL_FACE);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, frameTarget);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDepthFunc(GL_LESS);
    glUseProgram(frameProgram);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, faceTexture);
    for (size_t i = 0; i < t.spots.size(); ++i) {
      if (!shadowed[i]) continue;
      glActiveTexture(GL_TEXTURE1 + static_cast<GLenum>(i));
      glBindTexture(GL_TEXTURE_2D, maps[i].depth);
    }
    glDrawArrays(GL_TRIANGLES, 0, corners3);
    glActiveTexture(GL_TEXTURE0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameTarget);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveTarget);
    // Copying from a multisampled to a single-sampled framebuffer resolves the samples into one a
    // pixel. GL requires the two rectangles to be the same size for this.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // The blit left reading bound to the multisampled target, so the resolved one is bound before
    // the pixels are read.
    glBindFramebuffer(GL_FRAMEBUFFER, resolveTarget);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  };
  // One frame outside the timing, as the renderer's: llvmpipe makes its
  // shaders' code at the first draw.
  frame();
  // GL holds an error until it is asked for, so this one test also catches failures from the setup
  // above.
  if (const GLenum failed = glGetError(); failed != GL_NO_ERROR) {
    result.why = "OpenGL error " + std::to_string(failed);
    return result;
  }
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = processSeconds();
  for (int f = 0; f < frames; ++f) frame();
  // `frames` must be above zero, since both times are divided by it.
  result.msPerFrame =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
  result.cpuMsPerFrame = (processSeconds() - cpuStart) * 1000 / frames;
  result.image.resize(pixels.size());
  const size_t row = static_cast<size_t>(width) * 4;
  // GL returns the bottom row first and the image wants the top one first: at height 4, output row
  // 0 is copied from row 3.
  for (int y = 0; y < height; ++y)
    std::memcpy(&result.image[static_cast<size_t>(y) * row], &pixels[static_cast<size_t>(height - 1 - y) * row], row);
  result.ran = true;
  return result;
}
