#version 120
// A full ghost: the pale world with a warm glow at the edges, ready to turn.
uniform sampler2D scene;
varying vec2 uv;

void main()
{
    vec3 colour = texture2D(scene, uv).rgb;
    float light = dot(colour, vec3(0.3, 0.59, 0.11));
    float edge = length(uv - vec2(0.5)) * 1.4;
    vec3 pale = vec3(0.35, 0.45, 0.6) * (0.3 + 1.5 * light);
    gl_FragColor = vec4(mix(pale, vec3(0.9, 0.35, 0.2), 0.6 * edge * edge), 1.0);
}
