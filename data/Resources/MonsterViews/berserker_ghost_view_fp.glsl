#version 120
// Outside the frenzy: a grey world that warms as the energy gathers, and
// brightens while survivors in sight make it gather faster.
uniform sampler2D scene;
uniform float energy;
uniform float energyRegenerationRate;
varying vec2 uv;

void main()
{
    vec3 colour = texture2D(scene, uv).rgb;
    float light = dot(colour, vec3(0.3, 0.59, 0.11));
    float fill = clamp(energy / 8.0, 0.0, 1.0);
    float gain = clamp(energyRegenerationRate, 0.0, 2.0);
    vec3 grey = vec3(0.4 + 1.2 * light);
    vec3 warm = vec3(0.5 + 1.4 * light, 0.25 + 0.6 * light, 0.2 + 0.4 * light);
    gl_FragColor = vec4(mix(grey, warm, fill) * (0.7 + 0.3 * gain), 1.0);
}
