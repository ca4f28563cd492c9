#version 120
// The moment of death: the view floods red.
uniform sampler2D scene;
varying vec2 uv;

void main()
{
    vec3 colour = texture2D(scene, uv).rgb;
    float light = dot(colour, vec3(0.3, 0.59, 0.11));
    gl_FragColor = vec4(0.35 + 0.65 * light, 0.1 * light, 0.1 * light, 1.0);
}
