// Sprites, tiles and text: the texture tinted by the vertex colour and the material colour.
#ifdef VERTEX
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_TexCoord;
layout(location = 2) in vec4 a_Color;
uniform mat4 _ViewProjection;
uniform mat4 _ObjectToWorld;
out vec2 v_TexCoord;
out vec4 v_Color;
void main() {
    gl_Position = _ViewProjection * _ObjectToWorld * vec4(a_Position, 1.0);
    v_TexCoord = a_TexCoord;
    v_Color = a_Color;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _Color;
in vec2 v_TexCoord;
in vec4 v_Color;
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, v_TexCoord) * v_Color * _Color;
}
#endif
