#version 120
// The survivor's eyes: the edges of the view darken.
uniform sampler2D scene;
varying vec2 uv;

void main()
{
    vec3 colour = texture2D(scene, uv).rgb;
    float edge = length(uv - vec2(0.5)) * 1.4;
    gl_FragColor = vec4(colour * (1.0 - 0.45 * edge * edge), 1.0);
}
