#version 120
// The frenzy: a hard red world with a throbbing dark rim.
uniform sampler2D scene;
varying vec2 uv;

void main()
{
    vec3 colour = texture2D(scene, uv).rgb;
    float light = dot(colour, vec3(0.3, 0.59, 0.11));
    float edge = length(uv - vec2(0.5)) * 1.4;
    gl_FragColor = vec4(vec3(0.25 + 1.3 * light, 0.15 * light, 0.1 * light) * (1.0 - 0.6 * edge * edge), 1.0);
}
