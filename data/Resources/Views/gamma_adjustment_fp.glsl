#version 120
// The scene with the calibration picture in the upper middle of the screen.
uniform sampler2D scene;
uniform sampler2D picture;
varying vec2 uv;

const vec2 PICTURE_CORNER = vec2(0.3, 0.15);
const vec2 PICTURE_SIZE = vec2(0.4, 0.4);

void main()
{
    vec2 local = (uv - PICTURE_CORNER) / PICTURE_SIZE;
    if (all(greaterThanEqual(local, vec2(0.0))) && all(lessThanEqual(local, vec2(1.0))))
        gl_FragColor = vec4(texture2D(picture, local).rgb, 1.0);
    else
        gl_FragColor = vec4(texture2D(scene, uv).rgb, 1.0);
}
