#version 120
// The ghost's eyes: a pale blue-grey world, brighter than the living see it.
uniform sampler2D scene;
varying vec2 uv;

void main()
{
    vec3 colour = texture2D(scene, uv).rgb;
    float light = dot(colour, vec3(0.3, 0.59, 0.11));
    gl_FragColor = vec4(vec3(0.35, 0.45, 0.6) * (0.3 + 1.5 * light), 1.0);
}
