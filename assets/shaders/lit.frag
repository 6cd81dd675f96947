// Flat colour lit by one directional light and a sky/ground ambient.
uniform vec4 uColor;
uniform vec3 uLightDirection;  // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uSkyColor;
uniform vec3 uCameraPosition;

in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
out vec4 fragColor;

void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float diffuse = max(dot(n, -uLightDirection), 0.0);
  vec3 ambient = mix(vec3(0.42, 0.38, 0.36), uSkyColor, 0.5 + 0.5 * n.y) * 0.55;
  vec3 base = uColor.rgb * vColor.rgb;
  vec3 lit = base * (ambient + uLightColor * diffuse * 0.75);
  // A little haze towards the sky colour far away keeps the horizon soft.
  float haze = clamp((length(vWorld - uCameraPosition) - 60.0) / 240.0, 0.0, 0.6);
  fragColor = vec4(mix(lit, uSkyColor, haze), uColor.a * vColor.a);
}
