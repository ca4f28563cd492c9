#version 120
// The trapper sees in a cold green.
uniform sampler2D scene;
varying vec2 uv;

void main()
{
    vec3 colour = texture2D(scene, uv).rgb;
    float grey = dot(colour, vec3(0.3, 0.59, 0.11));
    gl_FragColor = vec4(mix(colour, vec3(0.2, 0.8, 0.4) * grey, 0.7), 1.0);
}
