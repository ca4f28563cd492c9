#version 120
// The world loses its colours.
uniform sampler2D scene;
varying vec2 uv;

void main()
{
    float light = dot(texture2D(scene, uv).rgb, vec3(0.3, 0.59, 0.11));
    gl_FragColor = vec4(vec3(light), 1.0);
}
