#version 120
// The player's gamma, applied last.
uniform sampler2D scene;
uniform float gamma;
varying vec2 uv;

void main()
{
    vec3 colour = max(texture2D(scene, uv).rgb, vec3(0.0));
    gl_FragColor = vec4(pow(colour, vec3(1.0 / gamma)), 1.0);
}
