#version 120
// Eye to eye with the Statue: the colour drains and the view trembles.
uniform sampler2D scene;
varying vec2 uv;

void main()
{
    vec2 shaken = uv + vec2(0.003 * sin(uv.y * 120.0), 0.0);
    vec3 colour = texture2D(scene, shaken).rgb;
    float grey = dot(colour, vec3(0.3, 0.59, 0.11));
    gl_FragColor = vec4(mix(colour, vec3(grey), 0.8) * 0.85, 1.0);
}
