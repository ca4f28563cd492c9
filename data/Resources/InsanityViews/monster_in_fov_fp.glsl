#version 120
// The monster in sight: the edges of the view close in, dark and red.
uniform sampler2D scene;
varying vec2 uv;

void main()
{
    vec3 colour = texture2D(scene, uv).rgb;
    float edge = smoothstep(0.25, 0.75, length(uv - vec2(0.5)));
    gl_FragColor = vec4(mix(colour, vec3(0.3, 0.0, 0.0), edge), 1.0);
}
