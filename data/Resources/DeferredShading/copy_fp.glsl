#version 120
uniform sampler2D scene;
varying vec2 uv;

void main()
{
    gl_FragColor = texture2D(scene, uv);
}
