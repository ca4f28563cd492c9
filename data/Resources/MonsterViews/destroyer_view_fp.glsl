#version 120
// The destroyer sees red.
uniform sampler2D scene;
varying vec2 uv;

void main()
{
    vec3 colour = texture2D(scene, uv).rgb;
    float grey = dot(colour, vec3(0.3, 0.59, 0.11));
    gl_FragColor = vec4(mix(colour, vec3(1.0, 0.15, 0.1) * (0.3 + grey), 0.6), 1.0);
}
