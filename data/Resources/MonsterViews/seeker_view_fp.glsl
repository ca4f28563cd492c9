#version 120
// The seeker sees in amber, darker at the edges.
uniform sampler2D scene;
varying vec2 uv;

void main()
{
    vec3 colour = texture2D(scene, uv).rgb;
    float grey = dot(colour, vec3(0.3, 0.59, 0.11));
    float edge = length(uv - vec2(0.5)) * 1.4;
    gl_FragColor = vec4(vec3(1.0, 0.7, 0.3) * grey * (1.0 - 0.6 * edge * edge), 1.0);
}
