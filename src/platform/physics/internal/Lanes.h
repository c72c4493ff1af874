#pragma once
// Private to the physics area: Bullet's vector arithmetic four lanes at a time
// (x86-64's SSE2). Each lane takes the very operations btVector3's scalar code
// does, in the same order (a dot product adds x, then y, then z; a cross product
// takes y * z' - z * y' and so on), so the results are the same to the bit.
// Debian's Bullet keeps btVector3 4-byte aligned: loads and stores are unaligned.

#include <btBulletDynamicsCommon.h>

#if defined(__SSE2__)
#include <emmintrin.h>

namespace engine::detail {

inline __m128 Load(const btVector3& v) { return _mm_loadu_ps(v.m_floats); }

/// Four dot products side by side: lane i adds the x, y and z of a_i * b_i in that order.
inline __m128 Dots(__m128 a0, __m128 b0, __m128 a1, __m128 b1, __m128 a2, __m128 b2, __m128 a3, __m128 b3) {
    __m128 p0 = _mm_mul_ps(a0, b0);
    __m128 p1 = _mm_mul_ps(a1, b1);
    __m128 p2 = _mm_mul_ps(a2, b2);
    __m128 p3 = _mm_mul_ps(a3, b3);
    _MM_TRANSPOSE4_PS(p0, p1, p2, p3);
    return _mm_add_ps(_mm_add_ps(p0, p1), p2);
}

/// A matrix times a vector: each row's dot product with it.
inline btVector3 Times(const btMatrix3x3& m, const btVector3& v) {
    const __m128 x = Load(v);
    const __m128 zero = _mm_setzero_ps();
    btVector3 r;
    _mm_storeu_ps(r.m_floats, Dots(Load(m[0]), x, Load(m[1]), x, Load(m[2]), x, zero, zero));
    return r;
}

/// Lane by lane, as btVector3's own operations.
inline __m128 Add(__m128 a, __m128 b) { return _mm_add_ps(a, b); }
inline __m128 Sub(__m128 a, __m128 b) { return _mm_sub_ps(a, b); }
inline __m128 Mul(__m128 a, __m128 b) { return _mm_mul_ps(a, b); }
inline __m128 Scale(__m128 a, btScalar s) { return _mm_mul_ps(a, _mm_set1_ps(s)); }
inline __m128 Negate(__m128 a) { return _mm_xor_ps(a, _mm_set1_ps(-0.0f)); }

/// btVector3::cross: x = a.y * b.z - a.z * b.y, and so on.
inline __m128 Cross(__m128 a, __m128 b) {
    const __m128 a1 = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 0, 2, 1));
    const __m128 b1 = _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 1, 0, 2));
    const __m128 a2 = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 1, 0, 2));
    const __m128 b2 = _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 0, 2, 1));
    return _mm_sub_ps(_mm_mul_ps(a1, b1), _mm_mul_ps(a2, b2));
}

/// btVector3::dot: x, then y, then z.
inline btScalar Dot(__m128 a, __m128 b) {
    const __m128 p = _mm_mul_ps(a, b);
    const __m128 sum = _mm_add_ss(p, _mm_shuffle_ps(p, p, _MM_SHUFFLE(1, 1, 1, 1)));
    return _mm_cvtss_f32(_mm_add_ss(sum, _mm_shuffle_ps(p, p, _MM_SHUFFLE(2, 2, 2, 2))));
}

/// A matrix times a vector (each row's dot product with it).
inline __m128 Times(const btMatrix3x3& m, __m128 v) {
    const __m128 zero = _mm_setzero_ps();
    return Dots(Load(m[0]), v, Load(m[1]), v, Load(m[2]), v, zero, zero);
}

/// Stores x, y and z, with the zero fourth lane btVector3's constructor gives.
inline void Store(btVector3& to, __m128 v) {
    _mm_storeu_ps(to.m_floats, _mm_and_ps(v, _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0))));
}

}  // namespace engine::detail

#endif
