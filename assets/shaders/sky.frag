// From the camera's background colour overhead to a pale horizon.
uniform vec3 uZenithColor;
uniform vec3 uHorizonColor;
in vec3 vRay;
out vec4 fragColor;

void main() {
  float up = normalize(vRay).y;
  float t = pow(clamp(up, 0.0, 1.0), 0.6);
  vec3 c = mix(uHorizonColor, uZenithColor, t);
  if (up < 0.0) c = mix(uHorizonColor, uHorizonColor * 0.9, clamp(-up * 4.0, 0.0, 1.0));
  fragColor = vec4(c, 1.0);
}
