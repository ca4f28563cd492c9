#version 120
// The physical monster's eyes: a red cast, dark at the edges.
uniform sampler2D scene;
varying vec2 uv;

void main()
{
    vec3 colour = texture2D(scene, uv).rgb;
    float edge = length(uv - vec2(0.5)) * 1.4;
    vec3 tinted = vec3(colour.r * 1.2 + 0.05, colour.g * 0.7, colour.b * 0.7);
    gl_FragColor = vec4(tinted * (1.0 - 0.5 * edge * edge), 1.0);
}
