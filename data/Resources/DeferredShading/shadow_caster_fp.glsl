#version 120
// The caster's distance from the shadow camera over its far clip distance:
// what the shadow-casting light programs compare against.
uniform vec3 shadowCameraPosition;
uniform float shadowFarClip;
varying vec3 position_WS;

void main()
{
    gl_FragColor = vec4(length(position_WS - shadowCameraPosition) / shadowFarClip, 0.0, 0.0, 1.0);
}
