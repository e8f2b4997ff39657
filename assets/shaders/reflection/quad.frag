// Copies "_MainTex" over the face as it is (RGBM stays RGBM). The blurred face reads
// between the texels of its inset, so it is filtered bilinearly either way. The face
// writer draws its quads white, so the vertex colour is left out: a software renderer
// copies a plain texture read at about half the cost.
precision highp float;
in vec2 vUV;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, vUV); }
