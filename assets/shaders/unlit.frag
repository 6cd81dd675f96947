// Colour as it is: trails, lines and particles.
uniform vec4 uColor;

in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
out vec4 fragColor;

void main() {
  fragColor = uColor * vColor;
}
