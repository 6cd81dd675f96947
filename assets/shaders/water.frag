// Water: the material's blue, deeper looking down, with a gentle moving sheen.
uniform vec4 uColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSkyColor;
uniform vec3 uCameraPosition;
uniform float uTime;

in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
out vec4 fragColor;

void main() {
  vec2 p = vWorld.xz;
  float t = uTime;
  // Two crossing wave trains tilt the normal a little.
  vec3 n = normalize(vec3(0.08 * cos(p.x * 1.3 + t * 1.1) + 0.06 * cos((p.x + p.y) * 0.9 - t * 0.7),
                          1.0,
                          0.08 * sin(p.y * 1.1 + t * 0.9) + 0.06 * sin((p.x - p.y) * 0.8 + t * 0.6)));
  vec3 view = normalize(uCameraPosition - vWorld);
  float fresnel = pow(1.0 - max(dot(n, view), 0.0), 3.0);
  vec3 h = normalize(view - uLightDirection);
  float sheen = pow(max(dot(n, h), 0.0), 60.0);
  float ripple = 0.5 + 0.5 * sin(p.x * 2.1 + p.y * 1.7 + t * 1.6) * sin(p.y * 2.3 - p.x * 0.6 - t * 1.2);
  vec3 base = uColor.rgb * vColor.rgb * (0.85 + 0.15 * ripple);
  vec3 c = mix(base, uSkyColor, fresnel * 0.6) + uLightColor * sheen * 0.6;
  fragColor = vec4(c, uColor.a * vColor.a);
}
