// Copies "_MainTex" over the face as it is (RGBM stays RGBM). The blurred face reads
// between the texels of its inset, so it is filtered bilinearly either way.
precision highp float;
in vec4 vColor;
in vec2 vUV;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, vUV) * vColor; }
