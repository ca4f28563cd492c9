#version 120
// Moving grain over the picture.
uniform sampler2D scene;
uniform float time;
varying vec2 uv;

void main()
{
    vec3 colour = texture2D(scene, uv).rgb;
    float noise = fract(sin(dot(uv + vec2(time * 0.37, time * 0.71), vec2(12.9898, 78.233))) * 43758.5453);
    gl_FragColor = vec4(colour + (noise - 0.5) * 0.08, 1.0);
}
