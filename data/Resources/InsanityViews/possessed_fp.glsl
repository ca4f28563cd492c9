#version 120
// A possessed face flashes over the darkened view.
uniform sampler2D scene;
uniform sampler2D face;
varying vec2 uv;

void main()
{
    vec3 colour = 0.4 * texture2D(scene, uv).rgb;
    vec4 picture = texture2D(face, uv);
    gl_FragColor = vec4(mix(colour, picture.rgb, picture.a), 1.0);
}
