#version 120
// The Blind sees the stage as faint blue outlines; what it hears burns red.
uniform sampler2D scene;
varying vec2 uv;

void main()
{
    vec3 colour = texture2D(scene, uv).rgb;
    float grey = dot(colour, vec3(0.3, 0.59, 0.11));
    vec3 heard = colour.r > 0.5 && colour.g < 0.35 ? colour : vec3(0.0);
    gl_FragColor = vec4(max(vec3(0.1, 0.2, 0.45) * grey * 1.6, heard), 1.0);
}
