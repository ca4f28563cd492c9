#version 120
// Moving grain over the picture; with WITH_GAMMA the player's gamma too, as
// the gamma pass would apply it after it.
uniform sampler2D scene;
uniform float time;
#ifdef WITH_GAMMA
uniform float gamma;
#endif
varying vec2 uv;

void main()
{
    vec3 colour = texture2D(scene, uv).rgb;
    float noise = fract(sin(dot(uv + vec2(time * 0.37, time * 0.71), vec2(12.9898, 78.233))) * 43758.5453);
    colour = clamp(colour + (noise - 0.5) * 0.08, 0.0, 1.0);
#ifdef WITH_GAMMA
    colour = pow(colour, vec3(1.0 / gamma));
#endif
    gl_FragColor = vec4(colour, 1.0);
}
