// Clay shading: grey modelling clay under a studio key light, lit in view space
// so the light stays put while the model turns.

struct Uniforms {
  view_proj: mat4x4<f32>,
  view: mat4x4<f32>,
  base: vec4<f32>,   // linear clay colour; alpha unused
  light: vec4<f32>,  // towards the key light, view space; w unused
};

@group(0) @binding(0) var<uniform> u: Uniforms;

struct VsIn {
  @location(0) position: vec3<f32>,
  @location(1) normal: vec3<f32>,
};

struct VsOut {
  @builtin(position) clip: vec4<f32>,
  @location(0) normal: vec3<f32>,    // view space, not normalised
  @location(1) position: vec3<f32>,  // view space
};

@vertex
fn vs(in: VsIn) -> VsOut {
  var out: VsOut;
  out.clip = u.view_proj * vec4<f32>(in.position, 1.0);
  out.normal = (u.view * vec4<f32>(in.normal, 0.0)).xyz;
  out.position = (u.view * vec4<f32>(in.position, 1.0)).xyz;
  return out;
}

// The target is linear rgba8unorm and the GUI shows its texels as they are,
// so the encoding happens here.
fn to_srgb(c: vec3<f32>) -> vec3<f32> {
  let lo = c * 12.92;
  let hi = 1.055 * pow(c, vec3<f32>(1.0 / 2.4)) - 0.055;
  return select(hi, lo, c <= vec3<f32>(0.0031308));
}

@fragment
fn fs(in: VsOut, @builtin(front_facing) front: bool) -> @location(0) vec4<f32> {
  // No culling: a back face is lit as seen from its own side.
  var n = normalize(in.normal);
  if (!front) {
    n = -n;
  }
  let v = normalize(-in.position);
  let l = normalize(u.light.xyz);
  let n_dot_l = dot(n, l);
  // Wrapped diffuse: reaches zero only at n·l = −0.35, past the shadow line.
  let wrap = max((n_dot_l + 0.35) / 1.35, 0.0);
  let sky = 0.5 + 0.5 * n.y;
  let away = 1.0 - max(dot(n, v), 0.0);
  let rim = away * away * away;
  let h = normalize(l + v);
  let lit_side = select(0.0, 1.0, n_dot_l >= 0.0);
  let spec = pow(max(dot(n, h), 0.0), 32.0) * 0.05 * lit_side;
  let light_factor = 0.78 * wrap + 0.30 * sky + 0.10 * rim;
  let colour = u.base.rgb * light_factor + vec3<f32>(spec);
  return vec4<f32>(to_srgb(clamp(colour, vec3<f32>(0.0), vec3<f32>(1.0))), 1.0);
}
